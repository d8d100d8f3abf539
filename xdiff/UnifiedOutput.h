#pragma once

// Writes marked changes as unified-diff hunks without context: one hunk per
// change, its removed records first, then its added ones.

#include "xdiff/Myers.h"
#include "xdiff/PreparedPair.h"
#include "xdiff/xdiff.h"

// Returns 0, or -1 when memory runs out or the callback fails.
int EmitHunks(const CPreparedPair& pair, const CEditMarks& marks, xdemitcb_t* ecb);
