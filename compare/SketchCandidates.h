#pragma once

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
// many. Throws std::bad_alloc.
std::vector<std::pair<uint32_t, uint32_t>> SketchCandidates(CSketchedTopics oldSide,
                                                            CSketchedTopics newSide);
