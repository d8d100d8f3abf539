// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Whether a word (Windows-1251, any case) is an abbreviation after whose dot a
// sentence goes on even when a capital letter follows: titles before a name
// ("Dr.", "проф."), and references before a name or a heading ("см.", "рис.",
// "ул."). Words that end sentences as often as not ("etc.", "др.") are not.
bool IsAbbreviation(std::string_view word);
