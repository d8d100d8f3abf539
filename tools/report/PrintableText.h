#pragma once

#include <string>
#include <string_view>

// Appends Windows-1251 bytes to `out` as UTF-8 that is safe on a terminal:
// every control character except the tab (C0 controls, DEL, and 0x98, which
// decodes to a C1 control) is written as \xHH with its byte value, so that no
// help file can move the cursor or send commands to the terminal.
void AppendPrintable(std::string& out, std::string_view cp1251);
