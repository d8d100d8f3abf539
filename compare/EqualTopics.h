// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "compare/MoveSide.h"

// Equal topics of the two sides of a search for moves, found by their prints
// (CMoveSide::text and exact) through sorting, which reads the prints from one
// end to the other rather than all over a table.

// A text held by more topics of a side than this is shared by many: that two
// topics have it says nothing of where one of them went.
constexpr uint32_t kSharedByMany = 4;

// The positions of the topics of both sides in the order of their prints: by
// the text's print, then that of title and text, then position. Only those
// that may share their text with another topic of their side or have an equal
// topic on the other (told by bit tables of the prints, which most topics of
// their own find clear), and no taken ones when `skipTaken`.
struct CPrintOrders {
    std::vector<uint32_t> olds;
    std::vector<uint32_t> news;
};
CPrintOrders InPrintOrder(const CMoveSide& olds, const CMoveSide& news, bool skipTaken);

// Per topic of a side: whether its text says nothing of where it went, being
// empty or shared by many. `inPrintOrder` is the side's order, none taken
// left out.
std::vector<char> WeakTopics(const CMoveSide& side, const std::vector<uint32_t>& inPrintOrder);

// Per old topic, the new topic of the same prints that it pairs with, or
// UINT32_MAX: of the topics of the same prints the first old one pairs with
// the first new one, and so on, in file order. Equal prints are not proof of
// equal bytes.
std::vector<uint32_t> PairByPrints(const CMoveSide& olds, const std::vector<uint32_t>& oldOrder,
                                   const CMoveSide& news, const std::vector<uint32_t>& newOrder);
