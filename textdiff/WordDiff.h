// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "textdiff/EditScript.h"

// The minimal edit script of two texts over their word tokens
// (textdiff/WordTokens.h), in bytes of the texts: each token is one record of
// the engine, so an edit never starts or ends inside a token. The script reads
// both texts, which must outlive it. Throws std::bad_alloc when memory runs
// out.
CEditScript DiffWordTokens(std::string_view oldText, std::string_view newText);

// The word granularity as it is shown: the token diff made readable by
// CleanUpScript (textdiff/ScriptCleanup.h).
CEditScript DiffWords(std::string_view oldText, std::string_view newText);
