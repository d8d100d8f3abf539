// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace IOLib {

// Help-file text is Windows-1251. Every byte maps to some character: the one
// unassigned byte, 0x98, maps to U+0098, so decoding never fails and is one
// character per byte.
char32_t Cp1251ToUnicode(unsigned char byte);

// Decodes Windows-1251 bytes to UTF-8.
std::string Cp1251ToUtf8(std::string_view bytes);
// The same, appended to `out`: runs of ASCII are copied whole, every other
// byte from a table of its encoding, with no string made on the way.
void AppendCp1251AsUtf8(std::string_view bytes, std::string& out);

// Encodes UTF-8 text to Windows-1251, replacing the contents of `out`. Returns
// false (and leaves `out` partly filled) when the text is not valid UTF-8 or holds a character that
// has no byte.
bool Utf8ToCp1251(std::string_view utf8, std::string& out);

}  // namespace IOLib
