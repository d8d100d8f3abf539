// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unordered_set>

#include "compare/MoveWalk.h"

// Which items of the tree the steps from change to change stop at, and which
// folders they look into, with or without the moves shown:
//  - a difference (IsDifferenceItem) directly inside a folder that compares
//    both sides (a folder record, or a moved-here folder) is a stop, and such
//    folders are looked into;
//  - with the moves, every end of a move is a stop, also inside a folder of
//    one side only, and such a folder is looked into when an end lies below it;
//  - everything else inside a folder of one side belongs to that folder's change.
// "Развернуть изменения" opens the folders that the steps look into.
class CChangeStops {
public:
    // Without moves (null) the stops of the plain comparison. `moves` must
    // outlive this.
    explicit CChangeStops(const CMoves* moves);

    const CMoves* GetMoves() const { return m_pMoves; }
    // Whether the items directly below a folder item may hold stops.
    bool Enters(const CMoveItem& item) const;
    // Whether the item, lying directly below `parent`, is a stop.
    bool IsStop(const CMoveItem& item, const CMoveItem& parent) const;
    // Whether the folder compares both sides, so that its contents show as
    // unchanged, changed, removed or added.
    static bool Compares(const CMoveItem& folder);

private:
    const CMoves* m_pMoves;
    // Every folder that an end of a move lies below.
    std::unordered_set<const IOLib::HelpFolder*> m_holdingEnds;
};
