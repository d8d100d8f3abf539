// SPDX-License-Identifier: GPL-3.0-or-later
#include "loading/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr char kUnopenable[] = "Не удалось открыть ";
constexpr char kFifo[] = "Это канал, а не файл и не папка: ";
constexpr char kSocket[] = "Это сокет, а не файл и не папка: ";
constexpr char kDevice[] = "Это устройство, а не файл и не папка: ";
constexpr char kNeither[] = "Это не файл и не папка: ";
constexpr char kDangling[] = "Ссылка ведёт в никуда: ";
constexpr char kLinkCircle[] = "Ссылки ведут друг на друга по кругу: ";
constexpr std::string_view kHelpFileExtension = ".zhp";

bool IsHelpFileName(std::string_view name) {
    if (name.size() < kHelpFileExtension.size()) {
        return false;
    }
    const std::string_view end = name.substr(name.size() - kHelpFileExtension.size());
    return std::equal(end.begin(), end.end(), kHelpFileExtension.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
    });
}

const char* KindOfSpecial(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return kFifo;
    }
    if (S_ISSOCK(mode)) {
        return kSocket;
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return kDevice;
    }
    return kNeither;
}

// Classifies `name` in the open folder `folder`, whose path is `path`.
CFolderItem Classify(int folder, const char* name, const std::string& path) {
    CFolderItem item;
    struct stat own;
    if (::fstatat(folder, name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
        item.kind = CFolderItem::Kind::Failing;
        item.failure = kUnopenable + path;  // gone since it was listed, or not to be looked at
        return item;
    }
    item.link = S_ISLNK(own.st_mode);
    struct stat target = own;
    if (item.link && ::fstatat(folder, name, &target, 0) != 0) {
        item.kind = CFolderItem::Kind::Failing;
        const int error = errno;
        item.failure = (error == ENOENT || error == ENOTDIR) ? kDangling + path
                       : error == ELOOP                      ? kLinkCircle + path
                                                             : kUnopenable + path;
        return item;
    }
    if (S_ISDIR(target.st_mode)) {
        item.kind = CFolderItem::Kind::Folder;
        item.real = {target.st_dev, target.st_ino};
    } else if (S_ISREG(target.st_mode)) {
        item.kind =
            IsHelpFileName(name) ? CFolderItem::Kind::HelpFile : CFolderItem::Kind::OtherFile;
    } else {
        item.kind = CFolderItem::Kind::Failing;
        item.failure = KindOfSpecial(target.st_mode) + path;
    }
    return item;
}

class CFolderCloser {
public:
    explicit CFolderCloser(DIR* folder) : m_folder(folder) {}
    ~CFolderCloser() {
        if (m_folder) {
            ::closedir(m_folder);
        }
    }
    CFolderCloser(const CFolderCloser&) = delete;
    CFolderCloser& operator=(const CFolderCloser&) = delete;

private:
    DIR* m_folder;
};

}  // namespace

std::string JoinPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

bool ListFolder(const std::string& path, CFolderListing& listing) {
    DIR* folder = ::opendir(path.c_str());
    if (!folder) {
        return false;
    }
    const CFolderCloser closer(folder);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (!entry) {
            return errno == 0;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        listing.emplace(std::string(name),
                        Classify(::dirfd(folder), entry->d_name, JoinPath(path, name)));
    }
}
