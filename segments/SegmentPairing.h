// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Inside one change of the diff over segments: which deleted segment each
// inserted one replaces, if any.

#include <cstdint>
#include <string_view>
#include <vector>

#include "segments/Segmenter.h"

// A change with this many candidate pairs (deleted x inserted) or fewer is
// paired at its best: the pairs in order that keep the most common bytes. A
// larger one (a topic rewritten) tries each inserted segment against the next
// kPairWindow deleted ones only, so that it costs a few diffs per segment.
inline constexpr std::size_t kFullPairingCells = 256;
inline constexpr std::uint32_t kPairWindow = 8;

// One side of a change: `count` segments of `field` from `first` on.
struct CChangeSide {
    std::string_view field;
    const std::vector<CSegment>& segments;
    std::uint32_t first;
    std::uint32_t count;

    std::string_view Text(std::uint32_t k) const { return segments[first + k].In(field); }
};

struct CSegmentPair {
    std::uint32_t oldIndex;  // into the old segments
    std::uint32_t newIndex;  // into the new segments
    int similarity;
};

// The pairs of at least kPairedSimilarity, in order on both sides.
std::vector<CSegmentPair> PairChangedSegments(const CChangeSide& deleted,
                                              const CChangeSide& inserted);
