// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writes marked changes as unified-diff hunks without context: one hunk per
// change, its removed records first, then its added ones.

#include "xdiff/EditMarks.h"
#include "xdiff/PreparedPair.h"
#include "xdiff/xdiff.h"

// Returns 0, or -1 when memory runs out or the callback fails.
int EmitHunks(const CPreparedPair& pair, const CEditMarks& marks, xdemitcb_t* ecb);
// Hands each change to config.hunk_func as its record ranges instead, for n
// old and m new marked records behind `prefix` equal ones, after telling
// config.hunk_bound_func (if set) how many there are at most; returns 0, or
// -1 when the hunk function stops the diff.
int EmitHunkRanges(long prefix, long n, long m, const CEditMarks& marks, const xdemitconf_t& config,
                   void* data);
