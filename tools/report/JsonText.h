// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Appends Windows-1251 bytes as a JSON string (quotes included), decoded to
// UTF-8: every byte is one character, the unassigned 0x98 is U+0098 (written
// \u0098), and the controls U+0000..U+001F and U+007F are written as escapes
// (\n, \r, \t, \b, \f or \u00XX), so decoding the string and encoding it back to
// Windows-1251 gives the bytes exactly.
void AppendJsonString(std::string& out, std::string_view cp1251);

// Appends text from outside the help files (a file name) as a JSON string: valid
// UTF-8 stays, each byte that is not UTF-8 becomes U+FFFD.
void AppendJsonUtf8String(std::string& out, std::string_view text);

// The length of the UTF-8 sequence that starts at `at`, or 0 when the bytes
// there are no valid UTF-8 (overlong forms and surrogates included).
std::size_t Utf8LengthAt(std::string_view text, std::size_t at);
