// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "compare/HelpDiff.h"
#include "compare/MoveRecords.h"
#include "textdiff/DiffOptions.h"
#include "tools/report/MergedField.h"

// --context=all: every line of a changed text.
inline constexpr int kWholeText = -1;

struct ReportStyle {
    bool showAll = false;  // also the unchanged folders and topics
    FieldMarkup markup = FieldMarkup::Brackets;
    // Unchanged lines kept around each changed line of a text, or kWholeText.
    int context = 3;
    // Threads that diff the changed topics ahead of the writer; 0: the writer
    // diffs each itself.
    unsigned diffThreads = 0;
    // How the changed topics' texts are diffed.
    CDiffOptions diffOptions{};
    // Word counts by band (tools/report/StatsReport.h) instead of the tree.
    bool stats = false;
};

// Writes the merged tree of a comparison, one item a line, in the order of the
// comparison window's tree: the root first ("~" when the files differ, "=" when
// not), then under each changed folder its removed, unchanged, added and changed
// subfolders, then its topics in the same order. A folder on one side only is
// written with all of its contents under its own mark. Each changed topic is
// followed by its merged title (whole) and text (its changed lines with
// `context` lines around them; each stretch left out is one line that says how
// many lines it holds). Labels and texts are decoded to UTF-8.
//
// With `moves`, each end of a move is marked: "<" at the old place (a folder
// with nothing below it), ">" at the new place (a folder with the comparison of
// the two folders below it, a topic whose text changed with its merged title
// and text), and the line under it names the other place ("from: " or "to: ").
void WriteReport(std::ostream& out, const CFolderDiff& root, bool differs, const ReportStyle& style,
                 const CMoves* moves = nullptr);

// The line that stands for `count` unchanged lines left out of a text.
std::string ElisionLine(std::size_t count);
