// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/TopicSegments.h"

#include <string_view>

#include "textdiff/WordTokens.h"

namespace {

std::string_view TitleOf(const IOLib::Topic* topic) {
    return FieldOf(topic, FieldKind::Title);
}

std::string_view TextOf(const IOLib::Topic* topic) {
    return FieldOf(topic, FieldKind::Text);
}

void AddUnchangedField(CWordCounts& counts, FieldKind kind, std::string_view field) {
    counts.AddUnchanged(CountSegments(kind, field), CountWords(field));
}

}  // namespace

CTopicAlignment AlignTopic(const IOLib::Topic* oldTopic, const IOLib::Topic* newTopic,
                           const CDiffOptions& options) {
    return {AlignField(FieldKind::Title, TitleOf(oldTopic), TitleOf(newTopic), options),
            AlignField(FieldKind::Text, TextOf(oldTopic), TextOf(newTopic), options)};
}

void AddTopicWords(CWordCounts& counts, const IOLib::Topic* oldTopic, const IOLib::Topic* newTopic,
                   const CDiffOptions& options) {
    if (oldTopic && newTopic &&
        (oldTopic == newTopic ||
         (TitleOf(oldTopic) == TitleOf(newTopic) && TextOf(oldTopic) == TextOf(newTopic)))) {
        AddUnchangedField(counts, FieldKind::Title, TitleOf(newTopic));
        AddUnchangedField(counts, FieldKind::Text, TextOf(newTopic));
        return;
    }
    const CTopicAlignment alignment = AlignTopic(oldTopic, newTopic, options);
    counts.Add(alignment.title, TitleOf(oldTopic), TitleOf(newTopic));
    counts.Add(alignment.text, TextOf(oldTopic), TextOf(newTopic));
}
