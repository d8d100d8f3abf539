// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "textdiff/DiffOptions.h"
#include "textdiff/EditScript.h"

// The edit script of one compared field: every byte counts, zero bytes
// included. Equal texts give the old text kept whole (no run when empty)
// without running the diff; others are diffed as the options ask. Lets the
// diff's failures through (std::bad_alloc).
CEditScript DiffField(std::string_view oldText, std::string_view newText,
                      const CDiffOptions& options);
