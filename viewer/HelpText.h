// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include <QString>

// Help-file text is Windows-1251 bytes; these decode it for display only, one
// character per byte, a zero byte as the symbol for null (U+2400).

// A field's whole text: one character per byte, except that "\r\n", a lone "\r"
// and a lone "\n" each become one line break ('\n'), decided over the whole text
// so that a break stays one break wherever a region boundary falls. When
// `positions` is given it receives bytes.size() + 1 entries: entry i is the
// character position at which byte i starts (the "\n" of a "\r\n" starts after
// the break), and the last entry is the length of the result.
QString DecodeFieldText(std::string_view bytes, std::vector<int>* positions = nullptr);

// The character one byte shows.
QChar DecodeHelpByte(char byte);

// A tree label: one character per byte, nothing joined.
QString DecodeLabel(std::string_view bytes);
