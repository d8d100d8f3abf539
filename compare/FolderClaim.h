// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "compare/FileOrder.h"
#include "compare/HelpDiff.h"
#include "compare/MoveSide.h"

// What a folder move takes of one side of the search for moves: the folders
// and topics below the moved folder that the comparison of the two folders
// pairs by name, that is all but what it leaves removed (or added). Marks what
// is left over while it looks, all clear between uses.
class CFolderClaim {
public:
    CFolderClaim(CMoveSide& side, const CFileOrder& order, EOnly only);

    // Whether every item below side folder `top` that `diff`, the comparison
    // of the move, pairs by name is free yet.
    bool IsFree(uint32_t top, const CFolderDiff& diff);
    // After IsFree: takes those items when `take`, and clears the marks.
    void Settle(uint32_t top, bool take);

private:
    void MarkLeftOver(const CFolderDiff& record);

    CMoveSide& m_side;
    const CFileOrder& m_order;
    EOnly m_only;
    std::vector<char> m_leftFolders;  // per folder and topic of the side
    std::vector<char> m_leftTopics;
};
