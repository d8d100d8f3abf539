// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The diff of two texts with some kinds of difference set aside (Normalise.h):
// the normalised texts are diffed as the options' granularity asks, and the
// result is carried back to the original bytes through the maps. What the
// normalised diff finds is an ordinary change; where the normalised texts
// agree but the original bytes do not, the difference is a minor one. So both
// texts come back whole, and a script has a change that is not minor exactly
// when the normalised texts differ.

#include <string_view>

#include "textdiff/DiffOptions.h"
#include "textdiff/EditScript.h"

// The diff of two texts as they stand, at the options' granularity.
using PlainDiff = CEditScript (*)(std::string_view oldText, std::string_view newText,
                                  const CDiffOptions& options);

// Throws std::bad_alloc when memory runs out.
CEditScript DiffSettingAside(std::string_view oldText, std::string_view newText,
                             const CDiffOptions& options, PlainDiff diff);
