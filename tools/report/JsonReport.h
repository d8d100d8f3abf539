// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string_view>

#include "compare/HelpDiff.h"
#include "compare/MoveRecords.h"
#include "tools/report/ReportWriter.h"

// The version of the document's schema (tools/report/JSON-SCHEMA.md).
inline constexpr int kJsonSchemaVersion = 1;

// Writes the members of one compared pair, `"differs":…,"counts":{…},"root":{…}`,
// with no braces around them, so that a document of one pair and one of many
// share them. The tree is written as it is walked, never held whole. With
// `moves`, each end of a move is a node of its own state ("moved-away",
// "moved-here") that names the other end, and the counts have those states too.
void WriteJsonPair(std::ostream& out, const CFolderDiff& root, bool differs,
                   const ReportStyle& style, const CMoves* moves = nullptr);

// The opening of a document, `{"format":"orvdiff-report","version":1,"old":…,
// "new":…,` (and `"moves":true,` when the pairs are written with moves), then
// `"granularity":"char",` or `"word",`, how the texts were compared (and
// `"ignore":[…],` and `"rules":FILE,` when `diff` sets differences aside); the
// caller adds the members that follow and the closing brace.
void WriteJsonDocumentStart(std::ostream& out, std::string_view oldName, std::string_view newName,
                            bool moves = false, const CDiffOptions& diff = CDiffOptions(),
                            std::string_view rulesFile = {});
