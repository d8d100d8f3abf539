// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "textdiff/EditScript.h"

// The minimal edit script of two sequences of records, each record given by a
// key: equal keys stand for equal records. The runs count records, not bytes
// (copies, then each change's deletions before its insertions), in the order
// CEditScript keeps; there are no texts to read them from. Used to align
// larger units than bytes (paragraphs, sentences) through the same engine.
// Throws std::bad_alloc when memory runs out.
std::vector<CEditRun> DiffRecordKeys(std::span<const std::uint32_t> oldKeys,
                                     std::span<const std::uint32_t> newKeys);
