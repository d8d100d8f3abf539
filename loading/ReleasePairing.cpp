// SPDX-License-Identifier: GPL-3.0-or-later
#include "loading/ReleasePairing.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <utility>

#include "loading/FolderListing.h"

namespace {

constexpr char kUnreadableFolder[] = "Не удалось прочитать папку ";
constexpr char kFolderLoop[] = "Ссылка ведёт по кругу в папку, которая её содержит: ";
constexpr char kFolderAgainStart[] = "Та же папка уже сравнивается как ";
constexpr char kFolderAgainEnd[] = ": ";
constexpr char kFolderNotHelpFile[] = "Папка, а не файл справки: ";

std::string JoinRelative(const std::string& relative, std::string_view name) {
    return relative.empty() ? std::string(name) : relative + '/' + std::string(name);
}

// One side of the pairing: its top folder and the real folders listed on it.
struct CSide {
    std::string top;
    std::map<CRealFolder, std::string> listed;  // real folder, the relative path it is listed at

    // Why the folder `item` at `relative` is not listed again, or nothing: it
    // is listed already, at a folder that holds it (a loop) or elsewhere.
    std::optional<std::string> AlreadyListed(const CFolderItem& item,
                                             const std::string& relative) const {
        const auto found = listed.find(item.real);
        if (found == listed.end()) {
            return std::nullopt;
        }
        const std::string& at = found->second;
        const std::string path = JoinPath(top, relative);
        if (at.empty() || relative.starts_with(at + '/')) {
            return kFolderLoop + path;
        }
        return kFolderAgainStart + at + kFolderAgainEnd + path;
    }
};

// A folder to list, on one side or both.
struct CPendingFolder {
    std::string relative;
    std::optional<CFolderItem> oldItem;  // when it is a folder on that side
    std::optional<CFolderItem> newItem;
};

class CReleasePairing {
public:
    CReleasePairing(const std::string& oldDir, const std::string& newDir,
                    std::vector<CReleaseEntry>& entries)
        : m_entries(entries) {
        m_old.top = oldDir;
        m_new.top = newDir;
    }

    bool Run(std::string& error) {
        CFolderListing oldTop;
        CFolderListing newTop;
        struct stat oldStatus;
        struct stat newStatus;
        if (::stat(m_old.top.c_str(), &oldStatus) != 0 || !ListFolder(m_old.top, oldTop)) {
            error = kUnreadableFolder + m_old.top;
            return false;
        }
        if (::stat(m_new.top.c_str(), &newStatus) != 0 || !ListFolder(m_new.top, newTop)) {
            error = kUnreadableFolder + m_new.top;
            return false;
        }
        m_old.listed.emplace(CRealFolder{oldStatus.st_dev, oldStatus.st_ino}, std::string());
        m_new.listed.emplace(CRealFolder{newStatus.st_dev, newStatus.st_ino}, std::string());
        Pair(std::string(), &oldTop, &newTop);
        // A folder reached through a link waits until every folder reached
        // without one is listed: a folder that a link leads to as well is then
        // listed at its own path, and the link is the second way in.
        while (!m_direct.empty() || !m_linked.empty()) {
            std::deque<CPendingFolder>& queue = m_direct.empty() ? m_linked : m_direct;
            CPendingFolder folder = std::move(queue.front());
            queue.pop_front();
            Enter(folder);
        }
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const CReleaseEntry& a, const CReleaseEntry& b) { return a.path < b.path; });
        return true;
    }

private:
    void Fail(const std::string& relative, bool onOld, bool onNew, std::string failure) {
        m_entries.push_back({relative, SideOf(onOld, onNew), std::move(failure)});
    }

    static CReleaseEntry::Side SideOf(bool onOld, bool onNew) {
        return onOld && onNew ? CReleaseEntry::Side::Both
               : onOld        ? CReleaseEntry::Side::OldOnly
                              : CReleaseEntry::Side::NewOnly;
    }

    void Enter(const CPendingFolder& folder) {
        const bool onOld = folder.oldItem.has_value();
        const bool onNew = folder.newItem.has_value();
        std::optional<std::string> why;
        if (onOld) {
            why = m_old.AlreadyListed(*folder.oldItem, folder.relative);
        }
        if (!why && onNew) {
            why = m_new.AlreadyListed(*folder.newItem, folder.relative);
        }
        if (why) {
            Fail(folder.relative, onOld, onNew, std::move(*why));
            return;
        }
        CFolderListing oldListing;
        CFolderListing newListing;
        if ((onOld && !List(m_old, *folder.oldItem, folder.relative, oldListing, onOld, onNew)) ||
            (onNew && !List(m_new, *folder.newItem, folder.relative, newListing, onOld, onNew))) {
            return;
        }
        Pair(folder.relative, onOld ? &oldListing : nullptr, onNew ? &newListing : nullptr);
    }

    // Lists one side's folder, which from now on counts as listed; a folder that
    // cannot be read fails with everything below it, on both sides.
    bool List(CSide& side, const CFolderItem& item, const std::string& relative,
              CFolderListing& listing, bool onOld, bool onNew) {
        side.listed.emplace(item.real, relative);
        const std::string path = JoinPath(side.top, relative);
        if (!ListFolder(path, listing)) {
            Fail(relative, onOld, onNew, kUnreadableFolder + path);
            return false;
        }
        return true;
    }

    // Pairs the names of one relative folder; either side may be absent.
    void Pair(const std::string& relative, const CFolderListing* oldListing,
              const CFolderListing* newListing) {
        static const CFolderListing kNone;
        const CFolderListing& olds = oldListing ? *oldListing : kNone;
        const CFolderListing& news = newListing ? *newListing : kNone;
        auto o = olds.begin();
        auto n = news.begin();
        while (o != olds.end() || n != news.end()) {
            const bool takeOld = n == news.end() || (o != olds.end() && o->first <= n->first);
            const bool takeNew = o == olds.end() || (n != news.end() && n->first <= o->first);
            const std::string& name = takeOld ? o->first : n->first;
            PairName(JoinRelative(relative, name), takeOld ? &o->second : nullptr,
                     takeNew ? &n->second : nullptr);
            if (takeOld) {
                ++o;
            }
            if (takeNew) {
                ++n;
            }
        }
    }

    void PairName(const std::string& relative, const CFolderItem* oldItem,
                  const CFolderItem* newItem) {
        using Kind = CFolderItem::Kind;
        const auto is = [](const CFolderItem* item, Kind kind) {
            return item && item->kind == kind;
        };
        for (const CFolderItem* item : {oldItem, newItem}) {
            if (is(item, Kind::Failing)) {
                Fail(relative, oldItem != nullptr, newItem != nullptr, item->failure);
                return;
            }
        }
        const bool oldFolder = is(oldItem, Kind::Folder);
        const bool newFolder = is(newItem, Kind::Folder);
        const bool oldHelp = is(oldItem, Kind::HelpFile);
        const bool newHelp = is(newItem, Kind::HelpFile);
        if ((oldFolder && newHelp) || (oldHelp && newFolder)) {
            Fail(relative, true, true,
                 kFolderNotHelpFile + JoinPath(oldFolder ? m_old.top : m_new.top, relative));
            return;
        }
        if (oldFolder || newFolder) {
            CPendingFolder folder{relative, std::nullopt, std::nullopt};
            if (oldFolder) {
                folder.oldItem = *oldItem;
            }
            if (newFolder) {
                folder.newItem = *newItem;
            }
            const bool link = (oldFolder && oldItem->link) || (newFolder && newItem->link);
            (link ? m_linked : m_direct).push_back(std::move(folder));
        } else if (oldHelp || newHelp) {
            m_entries.push_back({relative, SideOf(oldHelp, newHelp), std::string()});
        }
    }

    std::vector<CReleaseEntry>& m_entries;
    CSide m_old;
    CSide m_new;
    std::deque<CPendingFolder> m_direct;
    std::deque<CPendingFolder> m_linked;
};

}  // namespace

bool PairReleaseFolders(const std::string& oldDir, const std::string& newDir,
                        std::vector<CReleaseEntry>& entries, std::string& error) {
    std::vector<CReleaseEntry> found;
    if (!CReleasePairing(oldDir, newDir, found).Run(error)) {
        return false;
    }
    entries = std::move(found);
    return true;
}
