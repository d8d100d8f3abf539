// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The segments of one topic of a comparison, old against new, and its words.

#include "iolib/Topic.h"
#include "segments/SegmentAlignment.h"
#include "segments/WordBands.h"

// A topic's title or text; empty for no topic.
inline std::string_view FieldOf(const IOLib::Topic* topic, FieldKind kind) {
    if (!topic) {
        return {};
    }
    return kind == FieldKind::Title ? topic->title.View() : topic->text.View();
}

struct CTopicAlignment {
    CFieldAlignment title;
    CFieldAlignment text;
};

// Aligns a topic's title and text with its old form. Null stands for a topic
// that one file does not have: its segments are then all new (no old topic) or
// all deleted (no new topic). Throws std::bad_alloc.
CTopicAlignment AlignTopic(const IOLib::Topic* oldTopic, const IOLib::Topic* newTopic,
                           const CDiffOptions& options);

// Adds the words of one topic of a comparison, aligned as AlignTopic does; a
// topic equal on both sides (the same topic may be given twice) counts whole
// as unchanged without a diff.
void AddTopicWords(CWordCounts& counts, const IOLib::Topic* oldTopic, const IOLib::Topic* newTopic,
                   const CDiffOptions& options);
