// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string_view>

#include "compare/HelpDiff.h"
#include "compare/MoveRecords.h"
#include "tools/report/ReportWriter.h"

// A report as one HTML page that needs nothing beside it: styles, script and the
// tree's pictures are inside. The page starts with its title, the switch
// between the merged, the old and the new texts and the one between words and
// characters; each compared pair then gives its counts and its merged tree
// (folders fold), with the changed topics' merged titles and texts and links
// to the previous and next change. Each merged field is there in both
// granularities (once when they show it alike), so that the switch needs no
// diff of its own; `granularity` is the one the page opens with.
//
// A page written with moves (`moves` in each call) also has the moved items'
// own pictures; each end of a move is a change with a line under it that links
// to the other end.

// With `ignored` (a comparison that sets differences aside), also the
// pictures of the items changed only in ignored ways, those differences in
// grey, and a switch that hides such items.
void WriteHtmlPageStart(std::ostream& out, std::string_view oldName, std::string_view newName,
                        bool moves = false, const CDiffOptions& diff = CDiffOptions());

// One pair's section. `pair` numbers the pairs of one page from 0, so that the
// anchors of the changes stay unique across the page.
void WriteHtmlPair(std::ostream& out, const CFolderDiff& root, bool differs,
                   const ReportStyle& style, int pair, const CMoves* moves = nullptr);

// Text of the page between sections, escaped; `cssClass` names its kind.
void WriteHtmlLine(std::ostream& out, std::string_view cssClass, std::string_view utf8,
                   bool heading);

void WriteHtmlPageEnd(std::ostream& out, bool moves = false, bool ignored = false);
