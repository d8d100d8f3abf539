// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "compare/HelpDiff.h"
#include "session/TreeSearch.h"

// Where a search of the titles and texts matches inside the topic shown:
// bytes [start, end) of the old or the new text of its title or text.
struct CTextHit {
    int field = TOPIC_FIELD_TITLE;  // TOPIC_FIELD_*
    bool inNew = true;              // in the new text, else in the old one
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    friend bool operator==(const CTextHit&, const CTextHit&) = default;
};

// The hits of a changed topic's scripts as a view shows them, in the order it
// shows them: the title's, then the text's. Both texts show merged and side
// by side, ordered as the merged text: a hit in text both keep is one hit, the
// new text's; the old text shows the old text's hits only, the new text the
// new text's.
enum class HitsOf { BothTexts, OldText, NewText };
std::vector<CTextHit> FindHits(const CTreeSearcher& searcher, const CTopicDiff::Fields& scripts,
                               HitsOf shown);

// The hits of a topic shown plainly (of one file only, or unchanged), as in
// its new text.
std::vector<CTextHit> FindHits(const CTreeSearcher& searcher, const IOLib::Topic& topic);
