// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QString>

#include "textdiff/EditScript.h"

// Signs that make line breaks visible in a merged text, where a break that was
// deleted, inserted or split between the two texts would otherwise look like
// any other break or vanish into a neighbouring one.
inline constexpr char16_t kBreakSign = u'\u21B5';     // a whole "\r\n" deleted or inserted
inline constexpr char16_t kReturnSign = u'\u2190';    // a "\r" that is not part of a "\r\n"
inline constexpr char16_t kLineFeedSign = u'\u2193';  // a "\n" that is not part of a "\r\n"

// The merged text of `script` (its runs one after another) as the merge mode
// shows it. Characters decode as
// in DecodeFieldText. A "\r\n" whose two bytes are of one kind is one line
// break, preceded by kBreakSign when deleted or inserted. A "\r" or "\n" that
// does not pair with a neighbour of its own kind shows as its sign: a "\r" whose
// "\n" is of another kind shows its sign only, and that "\n" makes the break
// (with its sign when it is not kept); any other lone "\r" or "\n" shows its
// sign followed by a break. So a deleted or inserted break is never invisible,
// and a lone break is told from a "\r\n" in every kind of run.
// `positions` receives bytes + 1 entries: where each byte's characters start,
// and the length of the result.
QString DecodeMergedText(const CEditScript& script, std::vector<int>& positions);
