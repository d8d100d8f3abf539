// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The old and new segments of one field aligned: the minimal diff over whole
// segments keeps the equal ones, and within each change a deleted and an
// inserted segment that are at least half alike become one changed segment.
// Every new segment gets a state (unchanged, changed with its old form and its
// similarity, new) and every old segment that was not kept is deleted.

#include <cstdint>
#include <string_view>
#include <vector>

#include "segments/Segmenter.h"
#include "segments/Similarity.h"
#include "textdiff/DiffOptions.h"

enum class SegmentState : std::uint8_t { Unchanged, Changed, New, Deleted };

// One step of the merged list: a new segment with its state, or a deleted old
// segment. Indices are into the alignment's segment lists, kNone where a side
// has none.
struct CSegmentStep {
    static constexpr std::uint32_t kNone = UINT32_MAX;

    SegmentState state = SegmentState::New;
    std::uint32_t oldIndex = kNone;  // unchanged, changed, deleted
    std::uint32_t newIndex = kNone;  // unchanged, changed, new
    // SegmentSimilarity of both forms: kEqualSimilarity for unchanged, 0 for
    // new and deleted.
    int similarity = 0;
};

struct CFieldAlignment {
    std::vector<CSegment> oldSegments;
    std::vector<CSegment> newSegments;
    // In the order of the merged field: every new segment once, every deleted
    // old one once, a change's deleted segments before its new and changed ones.
    std::vector<CSegmentStep> steps;
};

// Aligns the segments of an old and a new field. A field of a topic that only
// one file has is empty on the other side: all its segments are then new, or
// deleted. Segments are compared as `options` compare texts: with differences
// set aside, two segments that differ only in them are unchanged, and the
// similarity of a changed one is that of their normalised forms. Throws
// std::bad_alloc when memory runs out.
CFieldAlignment AlignField(FieldKind kind, std::string_view oldField, std::string_view newField,
                           const CDiffOptions& options);
