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
// WalkComparison makes them.
void WalkComparisonWithMoves(const CFolderDiff& root, bool differs, bool showAll,
                             const CMoves& moves, CReportSink& sink, unsigned diffThreads);

// CountItems of the tree with moves: each end of a move counts in its own
// state, and a moved folder's contents at its new place only, as the walk
// shows them.
ReportCounts CountItemsWithMoves(const CFolderDiff& root, const CMoves& moves);

// The record whose merged title and text a topic shows: a changed topic's own,
// or the move's of a topic moved here whose title or text changed on the way;
// null for any other item.
const CTopicDiff* MergedRecordOf(const ReportItem& topic);

// A merged field (TOPIC_FIELD_TITLE or _TEXT) of a topic that has a merged
// record: the one the walk brought with the item, else the record's own (made
// and kept by the record).
const CRegions& MergedFieldOf(const ReportItem& topic, int field);
