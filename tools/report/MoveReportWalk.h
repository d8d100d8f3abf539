// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "compare/HelpDiff.h"
#include "compare/MoveRecords.h"
#include "tools/report/ComparisonWalk.h"

// WalkComparison with the moves found in the comparison: an item that is one
// end of a move comes as MovedAway (at the old place; a folder with nothing
// below it) or MovedHere (at the new place; a folder with the comparison of
// the two folders below it), with its move in the item. The merged texts of
// the changed topics and of the topics moved here with a changed text come
// with the items, made on `diffThreads` workers ahead of the sink as
// WalkComparison makes them (in both granularities when asked).
void WalkComparisonWithMoves(const CFolderDiff& root, bool differs, bool showAll,
                             const CMoves& moves, CReportSink& sink, unsigned diffThreads,
                             const CDiffOptions& options, bool bothGranularities = false);

// WalkComparisonWithMoves when there are `moves` (non-null), else
// WalkComparison: the walk of every report.
void WalkReportTree(const CFolderDiff& root, bool differs, bool showAll, const CMoves* moves,
                    CReportSink& sink, unsigned diffThreads, const CDiffOptions& options,
                    bool bothGranularities = false);

// CountItems of the tree with moves: each end of a move counts in its own
// state, and a moved folder's contents at its new place only, as the walk
// shows them.
ReportCounts CountItemsWithMoves(const CFolderDiff& root, const CMoves& moves);
