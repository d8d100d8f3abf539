// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How much differs in the tree laid out with the moves (compare/MoveWalk.h),
// counted as that tree shows it: a move counts once, as moved, and neither of
// its ends as removed or added; a moved-here folder's contents count by their
// states in the comparison of both folders; a moved-away folder holds nothing.
// Plain C++: the status bar turns the figures into words.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "compare/DiffCounts.h"
#include "compare/MoveWalk.h"

struct CMoveCountsOf {
    CDiffCounts items;  // what is no end of a move
    std::size_t movedTopics = 0;
    std::size_t movedFolders = 0;

    bool Any() const { return items.Any() || movedTopics + movedFolders != 0; }
    friend bool operator==(const CMoveCountsOf&, const CMoveCountsOf&) = default;
};

class CMoveCounts {
public:
    // One pass over the tree with the moves; `root` and `moves` must outlive this.
    CMoveCounts(const CFolderDiff& root, const CMoves& moves);

    const CMoves& GetMoves() const { return m_moves; }
    // Every item of the tree but the root; each move once.
    const CMoveCountsOf& GetTotals() const { return m_totals; }
    // What lies below a folder item, the folder itself not counted: a move
    // counts once when either end, or both, lie below. Zero for a topic.
    CMoveCountsOf GetBelow(const CDiffItem& folder) const;

private:
    // The ends of moves below a folder and the moves whose both ends lie below
    // it: the moves below are the one less the other.
    struct Tally {
        CDiffCounts items;
        std::size_t topicEnds = 0, folderEnds = 0;
        std::size_t topicPairs = 0, folderPairs = 0;

        void Add(const Tally& other);
        CMoveCountsOf Moves() const;
    };

    Tally Count(const CMoveItem& folder);
    void CountEnd(const CMoveItem& end, Tally& tally);

    const CMoves& m_moves;
    CMoveCountsOf m_totals;
    // Only folders with something below them that differs.
    std::unordered_map<const void*, CMoveCountsOf> m_below;

    // The walk: the folders open on the way down, by a number of their own,
    // with their tallies; and for each move seen at one end so far, the
    // folders above that end.
    std::vector<std::uint32_t> m_path;
    std::vector<Tally*> m_open;
    std::uint32_t m_nextFolder = 0;
    std::unordered_map<const void*, std::vector<std::uint32_t>> m_firstEnd;
};
