// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "textdiff/DiffOptions.h"
#include "textdiff/EditScript.h"

// The edit script of two texts as the options ask for it: in characters or in
// words. The script reads both texts, which must outlive it. Throws
// std::bad_alloc when memory runs out.
CEditScript DiffScript(std::string_view oldText, std::string_view newText,
                       const CDiffOptions& options);
