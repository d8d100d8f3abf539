// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// The words a change touches, as a word-by-word diff would count them: the old
// segment's words that lose a byte and the new segment's words that gain one,
// found through the two segments' minimal character script. 0 for equal
// texts; all words of a text for a segment that has no counterpart (pass an
// empty other side). Throws std::bad_alloc.
std::uint64_t CountChangedWords(std::string_view oldText, std::string_view newText);
