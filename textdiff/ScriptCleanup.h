// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Making a word diff readable. A minimal script keeps every token that two
// texts happen to share, so a rewritten sentence reads as its small words and
// punctuation kept between many short changes, and neither sentence can be
// read. These steps give up some of that sharing for fewer, longer changes:
// the script stays a script of the same two texts (both come back exactly),
// and every edit still starts and ends where a run of the script did or at
// an unchanged line break.
//
// Minor runs (differences the options set aside) are left as they are: no
// unchanged stretch next to one is joined, and no line that holds one is
// replaced.

#include "textdiff/EditScript.h"

// Joins each unchanged stretch between two changes that is no longer than the
// change on either side of it (the larger of its deleted and inserted bytes),
// or that holds only blanks, with both changes into one deletion followed by
// one insertion. A joined change is longer, so the stretches on both sides of
// it are weighed again against it. This is the "semantic" clean-up that Neil
// Fraser describes in his notes "Diff Strategies" for the diff-match-patch
// library: a short equality flanked by larger edits is more likely chance than
// meaning.
CEditScript JoinShortCopies(const CEditScript& script);

// A line (up to an unchanged line break) whose old and new forms share less
// than half of their bytes, 2 x shared / (old + new) < 1/2, becomes one
// deletion of its old form followed by one insertion of its new form. The
// share is the one the search for moves weighs topics by.
CEditScript ReplaceDissimilarLines(const CEditScript& script);

// JoinShortCopies, then ReplaceDissimilarLines.
CEditScript CleanUpScript(const CEditScript& script);
