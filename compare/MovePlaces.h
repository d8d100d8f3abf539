// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "compare/FileOrder.h"
#include "compare/MoveRecords.h"
#include "compare/MoveSide.h"

// The places of the moved items of one side, each folder's made once, when
// first asked for, and kept by the moves, which share it.
class CSidePlaces {
public:
    CSidePlaces(const CMoveSide& side, const CFileOrder& order, CMoves& moves);

    // The folder that holds topic `topic` of the side.
    const CMovePlace* OfTopic(uint32_t topic);
    // The folder that holds side folder `folder`.
    const CMovePlace* AboveFolder(uint32_t folder);

private:
    // Side folder `folder` itself.
    const CMovePlace* OfFolder(int32_t folder);
    // A folder of the file outside the side (null for the root).
    const CMovePlace* OfOutside(const IOLib::HelpFolder* folder);

    const CMoveSide& m_side;
    const CFileOrder& m_order;
    CMoves& m_moves;
    std::vector<const CMovePlace*> m_ofFolder;  // per side folder, null until made
    std::unordered_map<const IOLib::HelpFolder*, const CMovePlace*> m_ofOutside;
};
