// SPDX-License-Identifier: GPL-3.0-or-later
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
//    the topics below the smaller of them have an equal topic below the other
//    (the equal topics of both files paired in file order, the first old one
//    of a content with the first new one); the pair is compared as if its
//    names had matched, and the pairs with most equal topics go first. A
//    folder proposes the folders at its own height above the partners of its
//    middle equal topics (FolderCandidates.h), which finds every folder
//    renamed or moved whole;
//  - then topics among what is left: equal ones, then those at least
//    kMoveSimilarityPercent similar, the most similar pairs first, ties to
//    the earlier old topic, then the earlier new one;
//  - a topic whose text is empty, or held by more than kSharedByMany topics of
//    its side (EqualTopics.h), is no evidence of its own: it pairs, equal or
//    similar, only with a topic of the folder that its own folder became (its
//    partner by name, or by a folder move), or with the topic beside the
//    partner of its neighbour, on the same side; nor do such topics propose
//    folder pairs.
// Each item is in at most one move. `root` is left as it is.
//
// Where the removed and added topics left make more than 1,024 pairs, only
// pairs that sketches propose are diffed (see TopicPrint.h and SketchCandidates.h), and a pair at
// least kMoveSimilarityPercent similar is missed when the two sketches share
// fewer than 2 values (1 when a sketch holds one) that at most 4 added and
// 4 removed topics hold, or when 4 other added topics share more values with
// the removed one. So it is missed always when the topics share no
// chosen window outside such common phrases (in prose: no stretch of two
// bytes, a blank and the five bytes after it), and now and then when they
// share few: a text with one word in five replaced is found 9 times in 10.
// Topics made from one template, whose sketches hold little but common
// phrases, are sketched again without the template's windows
// (TemplateSketches.h), so that the stretch that sets each apart (its number,
// a name) proposes the pair.
//
// Time and memory grow about linearly with the removed and added items; the
// loops run on the worker pool (WorkerPool.h) where there is much to do.
//
// Cancelling: run it under an IOLib::CProgressScope of a CProgress and call
// Cancel() on that progress from any thread. Every loop that can run long
// looks at the progress, on the pool's threads too, so the search then stops
// within a few milliseconds (or one diff of two long texts) and throws
// IOLib::CCancelled, leaving `moves` empty. Until it returns or throws it
// reads the two files and `root` and writes `moves`, and touches nothing
// else; once it has returned or thrown, none of its work runs any more, so
// the caller may free the files, the comparison and the moves at once. Any
// other failure (std::bad_alloc, a failure of the character diff) also
// leaves `moves` empty.
//
// With options that set differences aside (those `root` was compared with),
// similarity is that of the normalised titles and texts, and a moved folder's
// contents are compared with them.
void DetectMoves(const IOLib::Help& oldHelp, const IOLib::Help& newHelp, const CFolderDiff& root,
                 CMoves& moves, const CDiffOptions& options = CDiffOptions());
