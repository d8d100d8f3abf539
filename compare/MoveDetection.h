#pragma once

#include "compare/HelpDiff.h"
#include "compare/MoveRecords.h"
#include "iolib/Help.h"

// The least similarity of a moved topic, in percent: 2 * common bytes over the
// bytes of both titles and texts (the common bytes being their longest common
// subsequence).
constexpr int kMoveSimilarityPercent = 50;

// Finds the moves among what `root`, the comparison of the two files, lists as
// removed and added, anywhere in the tree and inside removed and added folders:
//  - folders first: a removed and an added folder pair when at least half of
//    the topics below the smaller of them have an exactly equal topic below
//    the other; the pair is compared as if its names had matched;
//  - then topics among what is left: equal ones, then those at least
//    kMoveSimilarityPercent similar, the most similar pairs first, ties to
//    the earlier old topic, then the earlier new one.
// Each item is in at most one move. `root` is left as it is.
void DetectMoves(const IOLib::Help& oldHelp, const IOLib::Help& newHelp, const CFolderDiff& root,
                 CMoves& moves);
