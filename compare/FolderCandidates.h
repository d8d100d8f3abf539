// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "compare/MoveSide.h"

// The equal topics of the two sides of a search for moves, paired: for each
// old topic the position of its equal new one, or kUnpaired. `telling` says,
// per old topic, whether its pair may propose a folder pair (its text is its
// own, not one that many topics share).
struct CEqualTopics {
    static constexpr uint32_t kUnpaired = UINT32_MAX;
    std::vector<uint32_t> newOfOld;
    std::vector<char> telling;
};

// A removed and an added folder, and what pairing them rests on.
struct CFolderCandidate {
    uint32_t oldFolder;
    uint32_t newFolder;
    uint32_t common;   // equal pairs with both topics below them
    uint32_t smaller;  // the topics below the smaller of the two
};

// How far above a topic a folder of a candidate pair may be.
constexpr uint32_t kMaxFolderHeight = 64;

// The pairs of a removed and an added folder in which at least half of the
// topics below the smaller one are paired with an equal topic below the
// other, among those proposed: a folder proposes the folder at its own height
// above the equal partner of its middle topic (of its two middle ones, when
// their number is even; in the order of the partners, among the pairs whose
// texts tell), when that folder is no smaller. A pair in which half of the
// smaller's topics have their partner in the other holds one of the smaller's
// middle partners; it is proposed when that one lies as deep below the other
// folder as its own topic lies below the smaller, as it does when a folder is
// renamed or moved whole.
//
// Three wavelet matrices over the pairs answer every question (the middle
// partner of a folder, the pairs in two folders) in steps that grow with the
// logarithm of the topics, so the whole takes time about linear in the
// folders and topics; the folders and the proposals go on threads. Checks
// for cancellation (throws IOLib::CCancelled).
std::vector<CFolderCandidate> FolderCandidates(const CMoveSide& olds, const CMoveSide& news,
                                               const CEqualTopics& equal);
