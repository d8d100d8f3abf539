// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "textdiff/EditScript.h"

// How the deleted and inserted runs of a merged field are marked.
enum class FieldMarkup {
    Brackets,  // [-deleted-] and {+inserted+}; marker text of the help text is escaped
    Ansi,      // red and struck through, blue and underlined (ANSI SGR)
};

// One line of a merged field: its marked text (UTF-8, markers balanced within
// the line) and whether it holds a deleted or inserted character, its line
// break included.
struct MergedLine {
    std::string text;
    bool changed = false;
};

// The signs of a deleted or inserted line break, which would otherwise be seen
// only as a line ending: "\r\n" as one sign, a lone "\r" or "\n" each as its own.
inline constexpr char kCrLfSign[] = "\u21B5";  // ↵
inline constexpr char kCrSign[] = "\u240D";    // ␍
inline constexpr char kLfSign[] = "\u240A";    // ␊

// Splits the merged text of one field into lines. A line break ("\r\n", or a
// lone "\r" or "\n") is decided over the whole merged text, across run
// borders, and ends a line. An unchanged break is only that; a break with a
// deleted or inserted character also shows its sign (marked as its characters
// are) at the end of its line. A field always has at least one line.
//
// With `minorMarks` (a comparison that sets differences aside), a deletion or
// insertion set aside opens with "[-~" or "{+~" (grey in ANSI), and a "~" that
// begins the text of an ordinary one is written "\~". Without it the minor
// runs are marked as the others.
std::vector<MergedLine> MergedLines(const CEditScript& script, FieldMarkup markup,
                                    bool minorMarks = false);

// Appends all lines of the merged field, each line after the first starting
// with `indent`.
void AppendMergedField(std::string& out, const CEditScript& script, const std::string& indent,
                       FieldMarkup markup, bool minorMarks = false);
