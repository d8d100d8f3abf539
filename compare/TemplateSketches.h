// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compare/SketchCandidates.h"
#include "compare/TopicPrint.h"
#include "iolib/Topic.h"

// Topics made from one template, sketched again by what sets each apart.
//
// A topic is crowded when its sketch holds fewer than two values that are
// not common phrases (none when it holds one): nearly all the windows it
// shares with others are shared by many, as texts made from one template
// share them, so it proposes nothing. The least common value of a crowded
// topic names its template; the template's windows are those that at least
// two of its first three crowded topics hold (all of the first one's when it
// is alone). Every listed topic whose least common value names a template is
// sketched again without the template's windows, which leaves what sets it
// apart (a number, a name, an edited word), every such window kept when they
// are few. Topics of prose with many common phrases name templates too, but
// lose only the few windows their template shares with them.
struct CTemplateSketches {
    std::vector<uint32_t> olds;  // listed positions of the topics sketched again
    std::vector<uint32_t> news;
    std::unique_ptr<CTopicSketch[]> oldSketches;  // in the order of `olds`
    std::unique_ptr<CTopicSketch[]> newSketches;
};

// A print of a whole sketch: equal sketches give equal prints.
uint64_t SketchPrint(const CTopicSketch& sketch);

// Whether more than kCommonSketchValue topics have one and the same sketch
// (given their SketchPrint), as texts of one template mostly do and texts of
// their own seldom: where none do, no template is looked for.
bool MayHoldTemplates(std::vector<uint64_t> prints);

// `olds` and `news` are the listed topics, `common` what SketchCandidates
// told of their sketches. Reads the topics sketched again once more, on
// threads. Throws std::bad_alloc.
CTemplateSketches SketchAgainstTemplates(const std::vector<const IOLib::Topic*>& olds,
                                         const std::vector<const IOLib::Topic*>& news,
                                         const CCommonPhrases& common);
