#pragma once

#include <string>

#include "textdiff/Region.h"

// How the deleted and inserted runs of a merged field are marked.
enum class FieldMarkup {
    Brackets,  // [-deleted-] and {+inserted+}
    Ansi,      // red and struck through, blue and underlined (ANSI SGR); a deleted
               // or inserted line break shows as a coloured "↵" where the line ends
};

// Appends the merged text of one field. A line break ("\r\n", or a lone "\r"
// or "\n") is decided over the whole merged text, across region borders, and
// continues the field on a new line that starts with `indent`; coloured runs
// are closed before the break and opened again after the indentation.
void AppendMergedField(std::string& out, const CRegions& regions, const std::string& indent,
                       FieldMarkup markup);
