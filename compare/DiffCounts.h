// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How much differs: the removed, added and changed topics and folders of a whole
// comparison and of what lies below each folder, made in one pass over the
// merged tree and then looked up. Counted as the tree shows them, so that a
// folder on one side only counts with every folder and topic inside it.

#include <cstddef>
#include <unordered_map>

#include "compare/DiffWalk.h"

// Whether an item is a difference of its own: a removed or added folder, or a
// removed, added or changed topic. A changed folder only holds differences, and
// everything inside a folder on one side only belongs to that folder's change.
// What differs only in ways set aside is none: the steps pass over it.
// Without moves, the stops of "next change" are the items below folder records
// for which this holds; the filter "only differences" keeps them and the
// records. With moves shown the window's own rules add the ends of moves.
inline bool IsDifferenceItem(const CDiffItem& item) {
    return !item.IsNull() && item.GetKind() != DiffItemKind::FolderRecord &&
           item.GetState() != DiffState::Same && item.GetState() != DiffState::ChangedIgnored;
}

struct CDiffCounts {
    std::size_t changedTopics = 0;
    std::size_t removedTopics = 0;
    std::size_t addedTopics = 0;
    std::size_t changedFolders = 0;
    std::size_t removedFolders = 0;
    std::size_t addedFolders = 0;
    // Changed only in ways set aside: listed apart, no difference.
    std::size_t ignoredTopics = 0;
    std::size_t ignoredFolders = 0;

    // Counts one item by its kind and state; unchanged items count nowhere.
    void Add(const CDiffItem& item);
    CDiffCounts& operator+=(const CDiffCounts& other);
    // Whether anything differs; what is set aside does not count.
    bool Any() const {
        return changedTopics + removedTopics + addedTopics + changedFolders + removedFolders +
                   addedFolders !=
               0;
    }
    bool AnyIgnored() const { return ignoredTopics + ignoredFolders != 0; }
    friend bool operator==(const CDiffCounts&, const CDiffCounts&) = default;
};

class CComparisonCounts {
public:
    // One pass over every item of the comparison; `root` must outlive this.
    explicit CComparisonCounts(const CFolderDiff& root);

    // Every item of the comparison but the root.
    const CDiffCounts& GetTotals() const { return m_totals; }
    // What lies below a folder item, the folder itself not counted; zero for a
    // topic and for a folder in which nothing differs, not even in ways set aside.
    CDiffCounts GetBelow(const CDiffItem& folder) const;

private:
    CDiffCounts Count(const CDiffItem& folder);

    CDiffCounts m_totals;
    // Only folders with something below them that differs, if only in ways set aside.
    std::unordered_map<const void*, CDiffCounts> m_below;
};
