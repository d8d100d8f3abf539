// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Appends Windows-1251 bytes to `out` as UTF-8 that is safe on a terminal:
// every control character (C0 controls with the tab, DEL, and 0x98, which
// decodes to a C1 control) is written as \xHH with its byte value, so that no
// help file can move the cursor or send commands to the terminal.
void AppendPrintable(std::string& out, std::string_view cp1251);

// The same for bracket markup, where a help text may itself hold marker text:
// a backslash is written as "\\" and each of "[-", "-]", "{+" and "+}" with a
// backslash in front, so that every marker in the output is the report's own.
void AppendPrintableEscapingMarkers(std::string& out, std::string_view cp1251);

// Text from outside the help files (file names, arguments, the loader's
// messages that quote them) as it may stand on one line of a terminal or of
// the text report: valid UTF-8 stays, while every character that could break
// the line, act on the terminal or reorder what is shown is written as \xHH,
// one per byte of its UTF-8: C0 controls (the line feed and the tab included),
// DEL, C1 controls, the line and paragraph separators U+2028 and U+2029 and
// the bidirectional controls U+202A to U+202E and U+2066 to U+2069. So are the
// bytes that are not UTF-8. A message written as a line drops its own final
// line feed first (see TerminalLine).
std::string TerminalSafe(std::string_view text);

// One line for a terminal: `text` without its final line feed, if it has one
// (the reader's messages end with one), made safe, with a line feed after it.
std::string TerminalLine(std::string_view text);
