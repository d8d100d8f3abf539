// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts as the comparison's options see them: the kinds of difference set
// aside taken out, so that two texts that differ only in those kinds become
// equal. The map back to the original bytes (TextMap.h) lets a diff of the
// normalised texts be shown on the original ones.
//
// The user's rules are applied first, each in order, to the text as it is;
// then the kinds, in one pass:
//  - typography: the quotes " « » „ “ ” ' ‘ ’ become ", the dashes and
//    hyphens - – — become -, the non-breaking space a space, ё and Ё е and Е,
//    and the soft hyphen nothing;
//  - case: every letter of Windows-1251 its small letter;
//  - line breaks: "\r\n" and a lone "\r" become "\n";
//  - blanks: a run of spaces and tabs becomes one space, and none at the
//    text's start, at its end and in front of a line break.

#include <array>
#include <string_view>

#include "textdiff/DiffOptions.h"
#include "textdiff/TextMap.h"

// Windows-1251's small letter of every byte (the byte itself when it is no
// capital letter): Latin, Russian with Ё, and the other Cyrillic letters of
// the code page.
const std::array<unsigned char, 256>& LowerCaseTable();

// `text` as `options` compare it, into `out`; with `withCuts` also the map
// back to `text`. Throws std::bad_alloc.
void NormaliseText(std::string_view text, const CDiffOptions& options, CMappedText& out,
                   bool withCuts);

// Whether two texts are equal once normalised for `options`.
bool EqualWhenNormalised(std::string_view a, std::string_view b, const CDiffOptions& options);
