#pragma once

#include "compare/HelpDiff.h"
#include "compare/MoveRecords.h"
#include "tools/report/ComparisonWalk.h"

// WalkComparison with the moves found in the comparison: an item that is one
// end of a move comes as MovedAway (at the old place; a folder with nothing
// below it) or MovedHere (at the new place; a folder with the comparison of
// the two folders below it), with its move in the item.
void WalkComparisonWithMoves(const CFolderDiff& root, bool differs, bool showAll,
                             const CMoves& moves, CReportSink& sink);
