// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Word counts of a comparison for costing a translation (--stats): the words of
// the new release in bands by how alike each segment is to the old one, and the
// words deleted, for the whole comparison and each folder at the top of the
// merged tree (segments/ComparisonWords.h).

#include <ostream>
#include <string>

#include "segments/ComparisonWords.h"

// The table as text: a header line, the bands' columns, then one row for the
// whole and one per top-level folder (and the root's own topics), each row's
// label last.
void WriteStatsText(std::ostream& out, const CComparisonWords& words);

// The members `"differs":…,"stats":{…}` of one pair in the JSON document
// (tools/report/JSON-SCHEMA.md), with no braces around them.
void WriteStatsJson(std::ostream& out, bool differs, const CComparisonWords& words);
