// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "textdiff/EditScript.h"

// The old and the new text of an edit script side by side: each text cut into
// its lines, and the lines put in rows so that a line and its changed
// counterpart stand on one row and a line of one side only faces nothing.

// A line of one text: its bytes [start, end), the line break included, which
// starts at breakStart (== end for a last line without a break). A break is
// "\r\n", or a "\r" or a "\n" alone.
struct CTextLine {
    std::uint32_t start = 0;
    std::uint32_t breakStart = 0;
    std::uint32_t end = 0;
    friend bool operator==(const CTextLine&, const CTextLine&) = default;
};

// The lines of a text; none for an empty text, and no empty line after a
// final break.
std::vector<CTextLine> SplitLines(std::string_view text);

inline constexpr int kNoLine = -1;

// A row: a line of the old text beside a line of the new text (indexes into
// the lines), or kNoLine on the side that has none; `changed` when either
// line holds a deleted or an inserted byte, or the two lines differ.
struct CSideRow {
    int oldLine = kNoLine;
    int newLine = kNoLine;
    bool changed = false;
    friend bool operator==(const CSideRow&, const CSideRow&) = default;
};

struct CSideBySide {
    std::vector<CTextLine> oldLines;
    std::vector<CTextLine> newLines;
    std::vector<CSideRow> rows;
};

// The rows of a script's two texts, taken from the script: an old line and
// the new line into which the script copies the most of its bytes share a row
// when those are at least half of the shorter line (breaks counted), as far as
// such pairs come in order in both texts; an unchanged line and its copy so
// always do. The lines between two such rows pair in order, the first old
// line with the first new one; where one side has more, its lines face
// nothing. Every line of each text is in exactly one row, in order.
CSideBySide SideBySideRows(const CEditScript& script);
