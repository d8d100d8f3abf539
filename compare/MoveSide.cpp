// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/MoveSide.h"

#include <algorithm>
#include <functional>
#include <iterator>

using IOLib::HelpFolder;
using IOLib::Topic;

namespace {

constexpr uint32_t kNoTopic = UINT32_MAX;

}  // namespace

void CMoveSide::Gather(const CFolderDiff& record, EOnly only) {
    for (HelpFolder* folder :
         only == EOnly::Removed ? record.m_removedGroups : record.m_addedGroups) {
        AddTree(folder);
    }
    AddList(only == EOnly::Removed ? record.m_removedElements : record.m_addedElements);
    for (const CFolderDiff& sub : record.m_changedGroups) {
        Gather(sub, only);
    }
}

void CMoveSide::AddTree(HelpFolder* top) {
    struct Open {
        HelpFolder* folder;
        int32_t parent;
        uint32_t depth;
    };
    const auto first = static_cast<uint32_t>(folders.size());
    std::vector<Open> open{{top, kNone, 0}};
    while (!open.empty()) {
        const Open next = open.back();
        open.pop_back();
        const auto at = static_cast<int32_t>(folders.size());
        folders.push_back(next.folder);
        parent.push_back(next.parent);
        depth.push_back(next.depth);
        if (next.folder->topics.count > 0) {
            m_runs.push_back(
                {next.folder->topics.GetAt(0), nullptr, next.folder->topics.count, at});
        }
        for (uint32_t i = next.folder->subfolders.count; i-- > 0;) {
            open.push_back({next.folder->subfolders.GetAt(i), at, next.depth + 1});
        }
    }
    m_trees.push_back({first, static_cast<uint32_t>(folders.size()) - first});
}

void CMoveSide::AddList(const std::vector<Topic*>& list) {
    if (!list.empty()) {
        m_runs.push_back({nullptr, list.data(), uint32_t(list.size()), kNone});
    }
}

void CMoveSide::Sort(const CFileOrder& order) {
    // The trees in file order, each as gathered (a folder before those it
    // holds, as in the file).
    std::sort(m_trees.begin(), m_trees.end(), [&](const CTree& a, const CTree& b) {
        return order.Of(folders[a.first]) < order.Of(folders[b.first]);
    });
    std::vector<int32_t> moved(folders.size());
    {
        std::vector<HelpFolder*> sortedFolders;
        std::vector<int32_t> sortedParents;
        std::vector<uint32_t> sortedDepths;
        sortedFolders.reserve(folders.size());
        sortedParents.reserve(folders.size());
        sortedDepths.reserve(folders.size());
        for (const CTree& tree : m_trees) {
            for (uint32_t f = tree.first; f < tree.first + tree.count; ++f) {
                moved[f] = static_cast<int32_t>(sortedFolders.size());
                sortedFolders.push_back(folders[f]);
                sortedParents.push_back(parent[f] == kNone ? kNone : moved[std::size_t(parent[f])]);
                sortedDepths.push_back(depth[f]);
            }
        }
        folders.swap(sortedFolders);
        parent.swap(sortedParents);
        depth.swap(sortedDepths);
    }
    m_trees = {};

    // The runs in file order; the runs of different folders never overlap.
    std::vector<std::pair<uint64_t, uint32_t>> firsts;  // (where it begins, run)
    std::vector<const HelpFolder*> holders(m_runs.size());
    firsts.reserve(m_runs.size());
    std::size_t hint = 0;
    std::size_t count = 0;
    for (uint32_t r = 0; r < m_runs.size(); ++r) {
        const int32_t f = m_runs[r].folder;
        holders[r] = f == kNone ? nullptr : folders[std::size_t(moved[std::size_t(f)])];
        firsts.push_back({FirstOf(m_runs[r], order, hint, holders[r]), r});
        count += m_runs[r].count;
    }
    std::sort(firsts.begin(), firsts.end());
    topics.reserve(count);
    holder.reserve(count);
    std::vector<uint32_t> ownFirst(folders.size(), kNoTopic);
    bool apart = true;
    for (std::size_t k = 0; k < firsts.size(); ++k) {
        const CRun& run = m_runs[firsts[k].second];
        const int32_t folder = run.folder == kNone ? kNone : moved[std::size_t(run.folder)];
        if (folder != kNone) {
            ownFirst[std::size_t(folder)] = uint32_t(topics.size());
        }
        m_places.push_back({uint32_t(topics.size()), uint32_t(topics.size()) + run.count,
                            holders[firsts[k].second]});
        for (uint32_t i = 0; i < run.count; ++i) {
            topics.push_back(run.At(i));
            holder.push_back(folder);
        }
        // A folder's topics lie one after another in the file; a list's last
        // is looked up in the array of its first.
        const uint64_t last =
            run.array ? firsts[k].first + run.count - 1 : order.Of(run.At(run.count - 1), hint);
        apart = apart && (k + 1 == firsts.size() || last < firsts[k + 1].first);
    }
    m_runs = {};
    if (!apart) {
        // Not from a comparison: the topics one by one (those of a folder
        // stay together, as they lie together in the file).
        std::vector<uint64_t> keyed;
        keyed.reserve(topics.size());
        for (std::size_t i = 0; i < topics.size(); ++i) {
            keyed.push_back((order.Of(topics[i], hint) << 32) | i);
        }
        SortByHighHalf(keyed);
        std::vector<Topic*> sortedTopics;
        std::vector<int32_t> sortedHolders;
        sortedTopics.reserve(topics.size());
        sortedHolders.reserve(topics.size());
        for (uint64_t key : keyed) {
            sortedTopics.push_back(topics[uint32_t(key)]);
            sortedHolders.push_back(holder[uint32_t(key)]);
        }
        topics.swap(sortedTopics);
        holder.swap(sortedHolders);
        for (std::size_t i = topics.size(); i-- > 0;) {
            if (holder[i] != kNone) {
                ownFirst[std::size_t(holder[i])] = uint32_t(i);
            }
        }
        // Each folder's topics, one run.
        m_places.clear();
        for (uint32_t i = 0; i < topics.size(); ++i) {
            const IOLib::HelpFolder* folder = order.Holder(topics[i]);
            if (m_places.empty() || m_places.back().holder != folder) {
                m_places.push_back({i, i, folder});
            }
            m_places.back().end = i + 1;
        }
    }

    // The topics below each folder, and the folders: a folder's own topics
    // come after those of the folders it holds, which follow it.
    topicBegin.assign(folders.size(), kNoTopic);
    topicEnd.assign(folders.size(), 0);
    folderEnd.resize(folders.size());
    for (std::size_t f = 0; f < folders.size(); ++f) {
        if (ownFirst[f] != kNoTopic) {
            topicBegin[f] = ownFirst[f];
            topicEnd[f] = ownFirst[f] + folders[f]->topics.count;
        }
        folderEnd[f] = uint32_t(f + 1);
    }
    for (std::size_t f = folders.size(); f-- > 0;) {
        if (parent[f] != kNone) {
            const auto p = std::size_t(parent[f]);
            topicBegin[p] = std::min(topicBegin[p], topicBegin[f]);
            topicEnd[p] = std::max(topicEnd[p], topicEnd[f]);
            folderEnd[p] = std::max(folderEnd[p], folderEnd[f]);
        }
    }
    for (std::size_t f = 0; f < folders.size(); ++f) {
        if (topicBegin[f] == kNoTopic) {
            topicBegin[f] = topicEnd[f] = 0;  // no topic below
        }
    }

    m_byAddress.reserve(folders.size());
    for (std::size_t f = 0; f < folders.size(); ++f) {
        m_byAddress.push_back({folders[f], int32_t(f)});
    }
    std::sort(m_byAddress.begin(), m_byAddress.end(), [](const auto& a, const auto& b) {
        return std::less<const HelpFolder*>()(a.first, b.first);
    });

    exact = std::make_unique_for_overwrite<uint64_t[]>(topics.size());
    text = std::make_unique_for_overwrite<uint64_t[]>(topics.size());
    topicTaken.assign(topics.size(), 0);
    folderTaken.assign(folders.size(), 0);
}

uint64_t CMoveSide::FirstOf(const CRun& run, const CFileOrder& order, std::size_t& hint,
                            const HelpFolder*& holder) {
    if (holder) {
        return order.FirstTopicOf(holder);
    }
    const uint64_t first = order.Of(run.list[0], hint);
    holder = order.HolderAt(hint);
    return first;
}

int32_t CMoveSide::FolderAt(const HelpFolder* folder) const {
    const auto found = std::lower_bound(m_byAddress.begin(), m_byAddress.end(), folder,
                                        [](const auto& entry, const HelpFolder* f) {
                                            return std::less<const HelpFolder*>()(entry.first, f);
                                        });
    return found != m_byAddress.end() && found->first == folder ? found->second : kNone;
}

const CMoveSide::CPlace& CMoveSide::PlaceOf(uint32_t topic) const {
    return *std::prev(
        std::upper_bound(m_places.begin(), m_places.end(), topic,
                         [](uint32_t t, const CPlace& place) { return t < place.begin; }));
}

std::vector<uint32_t> CMoveSide::Untaken() const {
    std::vector<uint32_t> untaken(topics.size());
    std::size_t count = 0;
    for (uint32_t i = 0; i < topics.size(); ++i) {
        untaken[count] = i;
        count += topicTaken[i] ? 0 : 1;
    }
    untaken.resize(count);
    return untaken;
}
