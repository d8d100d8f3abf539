// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "compare/TopicPrint.h"

// The sketches of the topics of one side of a search for moves, and which of
// those topics take part (positions into the sketches).
struct CSketchedTopics {
    std::unique_ptr<CTopicSketch[]>& sketches;  // given back once read
    const std::vector<uint32_t>& listed;
};

// Below this many pairs of removed and added topics every pair is diffed;
// above it only those that sketches propose.
constexpr std::size_t kSmallPairCount = 1024;

// A sketch value held by more topics of a side than this is a common phrase.
constexpr uint32_t kCommonSketchValue = 4;

// The common phrases in the sketches of the listed topics, per listed topic
// of each side: how many of its sketch's values more than kCommonSketchValue
// topics of the side hold, the least of them (UINT32_MAX for none), a print
// of which they are (equal sets of them give equal prints), and how many
// values its sketch holds.
struct CCommonPhrases {
    std::vector<uint8_t> oldCommon;
    std::vector<uint8_t> newCommon;
    std::vector<uint32_t> oldLeast;
    std::vector<uint32_t> newLeast;
    std::vector<uint64_t> oldMix;
    std::vector<uint64_t> newMix;
    std::vector<uint8_t> oldCounts;
    std::vector<uint8_t> newCounts;
};

// How many values of a sketch the least of its shared values is set by: all
// it holds, or only those that are not common phrases.
enum class ETelling { AllValues, OwnValues };

// Pairs of a listed removed and a listed added topic, as positions into the
// sketches, whose sketches share values that few topics hold: a value held
// by more than 4 topics of either side is a common phrase and proposes
// nothing. A removed topic keeps the 4 added ones that share most values
// with it, at least 2 (1 when either sketch holds one value only); ties go
// to the earlier added topic. The pairs come in the order of the removed
// topics.
//
// The values of both sides are spread over buckets and each pair of buckets
// is sorted and merged on its own, in the cache, on threads when there are
// many. With `common`, also tells the common phrases. With OwnValues, the
// values of a sketch are counted without common phrases for the least number
// of shared values ("one when a sketch holds one" means one that is not a
// common phrase). Throws std::bad_alloc.
std::vector<std::pair<uint32_t, uint32_t>> SketchCandidates(CSketchedTopics oldSide,
                                                            CSketchedTopics newSide,
                                                            CCommonPhrases* common = nullptr,
                                                            ETelling telling = ETelling::AllValues);
