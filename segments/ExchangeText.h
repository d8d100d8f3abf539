// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Help-file text (Windows-1251) as UTF-8 for the files that other programs
// read: XLIFF and CSV. Every byte is one character. The control bytes that an
// XML 1.0 document cannot carry, every C0 control but the tab, the line feed
// and the carriage return, become the Unicode control pictures U+2400 + byte
// (␀ for 0x00, ␁ for 0x01, … ␟ for 0x1F), which no Windows-1251 text can hold:
// encoding the text back to Windows-1251, with U+2400..U+241F mapped to the
// bytes 0x00..0x1F, gives the bytes exactly. The unassigned byte 0x98 is
// U+0098, as everywhere else.

#include <string>
#include <string_view>

// The first of the control pictures: U+2400 SYMBOL FOR NULL.
inline constexpr char32_t kFirstControlPicture = 0x2400;

void AppendExchangeText(std::string& out, std::string_view cp1251);

// Whether a byte is written as its control picture.
bool IsPicturedControl(unsigned char byte);
