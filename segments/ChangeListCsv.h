// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The change list of a comparison as CSV (RFC 4180), one row per segment:
//
//   path,field,segment,state,similarity,old_text,new_text,old_words,new_words,changed_words
//
// UTF-8 (the texts as ExchangeText.h writes them), records ended by CR LF, a
// field in double quotes when it holds a comma, a quote, a CR or a LF, its
// quotes doubled. `path` is the topic's path of labels (LabelPath.h), `field`
// "title" or "text", `segment` the segment's number in its topic (the title 0,
// the text's segments 1, 2, …; a deleted segment has its old number), `state`
// "unchanged", "changed", "new" or "deleted", `similarity` the percentage of
// a changed or unchanged segment (empty for new and deleted ones),
// `changed_words` the words a change touches (ChangedWords.h).
//
// A spreadsheet takes a cell that begins with "=", "+", "-" or "@" (or a tab
// or a CR) for a formula. So that no help text can become one, such a text
// cell is written with an apostrophe in front, the usual mark of text in
// spreadsheets; so that this reads back, so is a text cell that begins with an
// apostrophe itself. A reader drops one leading apostrophe from a text cell
// that has one. The numbers are never marked.

#include <span>
#include <string>
#include <string_view>

#include "segments/TopicSegments.h"

// The rows of one topic of the comparison.
struct CTopicRows {
    std::string_view path;  // Windows-1251
    const IOLib::Topic* oldTopic = nullptr;
    const IOLib::Topic* newTopic = nullptr;
    const CTopicAlignment* alignment = nullptr;
    bool withUnchanged = false;  // also the rows of unchanged segments
    // Cells before the path and after the counts (UTF-8), in each row.
    std::span<const std::string> leading;
    std::span<const std::string> trailing;
};

// The header row, with the names of the leading and trailing columns.
void AppendChangeListHeader(std::string& out, std::span<const std::string> leading,
                            std::span<const std::string> trailing);
// Throws std::bad_alloc.
void AppendTopicRows(std::string& out, const CTopicRows& rows);

// One cell of UTF-8 text, quoted where it must be and marked where a
// spreadsheet would take it for a formula.
void AppendCsvTextCell(std::string& out, std::string_view utf8);
