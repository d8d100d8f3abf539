// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The change list of a comparison as CSV, one row per segment (the columns and
// the text's form in segments/ChangeListCsv.h): the new and changed segments
// of the new release and the deleted ones of the old, in the order of the
// merged tree; with --all also the unchanged ones.

#include <ostream>
#include <string_view>

#include "compare/HelpDiff.h"
#include "compare/MoveRecords.h"
#include "tools/report/ReportWriter.h"

// The byte order mark of UTF-8 (so that spreadsheets take the file for
// UTF-8) and the header row. With `fileColumn`, each row starts with the
// pair's path, as in the report of two release folders.
void WriteCsvHeader(std::ostream& out, bool fileColumn);

// The rows of one pair, led by `file` when not empty (as TerminalSafe writes
// it). Lets a diff's failure through (std::bad_alloc).
void WriteCsvPair(std::ostream& out, const CFolderDiff& root, bool differs,
                  const ReportStyle& style, const CMoves* moves = nullptr,
                  std::string_view file = {});
