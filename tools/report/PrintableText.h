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
// messages that quote them) as it may go to a terminal's stderr: valid UTF-8
// stays, while control characters (C0 except the line feed, DEL, C1) and bytes
// that are not UTF-8 are written as \xHH, one per byte.
std::string TerminalSafe(std::string_view text);
