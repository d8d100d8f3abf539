// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "compare/HelpComparison.h"
#include "compare/MoveRecords.h"
#include "iolib/Help.h"
#include "tools/report/ReportOptions.h"
#include "tools/report/ReportWriter.h"

// Two help files loaded and compared, with the moves found when asked for.
struct ComparedPair : CHelpComparison {
    // Set before LoadAndCompare to look for moved and renamed items too.
    bool findMoves = false;
    CMoves moves;
};

// Loads both files as the start dialog does, compared with `pair.options` (both are read before
// either is parsed, so the first failure is the one the dialog would show) and compares them. With
// `nullIsEmpty`, the name /dev/null stands for a help file with an empty root, as git names the
// missing side of an added or deleted file. False with `error` set to the user's message on any
// failure, memory included.
bool LoadAndCompare(const std::string& oldName, const std::string& newName, bool nullIsEmpty,
                    ComparedPair& pair, std::string& error);

// Writes the report of one pair in `format`: for text the tree alone, for JSON
// and HTML the pair's members or section only (see JsonReport.h, HtmlReport.h),
// for XLIFF the <body> of its <file>, for CSV its rows, led by `path` (the
// pair's path in two release folders) when given. With the style's `stats`,
// the word counts instead (StatsReport.h).
void WritePairBody(std::ostream& out, const ComparedPair& pair, ReportFormat format,
                   const ReportStyle& style, int pairIndex, std::string_view path = {});
// The same for the tree below any folder record of a comparison (the root's
// for the whole), with the moves of the comparison or none; no word counts.
void WriteTreeBody(std::ostream& out, ReportFormat format, const CFolderDiff& root, bool differs,
                   const ReportStyle& style, int pairIndex, const CMoves* moves,
                   std::string_view path = {});
