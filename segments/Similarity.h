// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Segments at least this alike (in percent) are one changed segment; less
// alike, the old one is deleted and the new one is new.
inline constexpr int kPairedSimilarity = 50;
// The similarity of equal texts, and only of them.
inline constexpr int kEqualSimilarity = 100;

// 2 x common bytes / all bytes of two texts, in percent, rounded down, the
// common bytes being the copies of their minimal character script; 100 exactly
// when the texts are equal (two empty ones included). Throws std::bad_alloc.
int SegmentSimilarity(std::string_view oldText, std::string_view newText);

// Whether two texts of these sizes can be kPairedSimilarity alike at all: the
// common bytes are at most the shorter one.
bool CanBePaired(std::size_t oldSize, std::size_t newSize);
