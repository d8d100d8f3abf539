// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compare/MoveSide.h"
#include "iolib/HelpFolder.h"

// The old folder that each new folder stands for, by name (the comparison
// paired them) or by a folder move: a new folder's counterpart.
using CCounterparts = std::unordered_map<const IOLib::HelpFolder*, const IOLib::HelpFolder*>;

// One side of the search for moves, and which of its topics are weak (their
// texts say nothing of where they went: EqualTopics.h).
struct CWeighedSide {
    const CMoveSide& side;
    const std::vector<char>& weak;
};

// Pairs of an untaken removed and an untaken added topic, at least one of them
// weak, whose folders correspond: the new one's folder stands for the old
// one's. All such pairs of a folder when its topics make at most
// kSmallPairCount pairs, else those of equal topics, the first old one with
// the first new one and so on; `weakHaveEqual` false says that no weak topic
// has an equal one on the other side, so that only the former are looked
// for. Only the folders that hold weak topics are looked at, a run of topics
// at a time. In order of the old topic, then the new one.
std::vector<std::pair<uint32_t, uint32_t>> PairsInCorrespondingFolders(
    CWeighedSide olds, CWeighedSide news, const CCounterparts& counterpartOf, bool weakHaveEqual);
