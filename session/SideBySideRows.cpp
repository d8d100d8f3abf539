// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/SideBySideRows.h"

#include <algorithm>
#include <map>

std::vector<CTextLine> SplitLines(std::string_view text) {
    std::vector<CTextLine> lines;
    const auto size = static_cast<std::uint32_t>(text.size());
    std::uint32_t start = 0;
    for (std::uint32_t at = 0; at < size; ++at) {
        if (text[at] != '\r' && text[at] != '\n') {
            continue;
        }
        const std::uint32_t breakStart = at;
        if (text[at] == '\r' && at + 1 < size && text[at + 1] == '\n') {
            ++at;
        }
        lines.push_back(CTextLine{start, breakStart, at + 1});
        start = at + 1;
    }
    if (start < size) {
        lines.push_back(CTextLine{start, size, size});
    }
    return lines;
}

namespace {

// The line that holds byte `at` (the lines cover the text without gaps).
std::size_t LineAt(const std::vector<CTextLine>& lines, std::uint32_t at) {
    const auto found = std::upper_bound(
        lines.begin(), lines.end(), at,
        [](std::uint32_t position, const CTextLine& line) { return position < line.end; });
    return static_cast<std::size_t>(found - lines.begin());
}

std::uint32_t Length(const CTextLine& line) {
    return line.end - line.start;
}

struct Link {
    std::size_t oldLine;
    std::size_t newLine;
};

// The old lines and the new lines that share a row: for each old line, the
// new line into which the script copies the most of its bytes, where that is
// at least half of the shorter line, as far as they come in order.
std::vector<Link> LinkLines(const CEditScript& script, const std::vector<CTextLine>& oldLines,
                            const std::vector<CTextLine>& newLines) {
    // The copied bytes by old line, then by new line.
    std::vector<std::map<std::size_t, std::uint32_t>> copied(oldLines.size());
    for (const CEditRun& run : script.Runs()) {
        if (run.kind != EditKind::Copy) {
            continue;
        }
        std::uint32_t oldByte = run.oldStart;
        std::uint32_t newByte = run.newStart;
        const std::uint32_t oldEnd = run.oldStart + run.length;
        while (oldByte < oldEnd) {
            const std::size_t oldLine = LineAt(oldLines, oldByte);
            const std::size_t newLine = LineAt(newLines, newByte);
            // Up to the end of the run or of either line.
            const std::uint32_t count = std::min({oldEnd - oldByte, oldLines[oldLine].end - oldByte,
                                                  newLines[newLine].end - newByte});
            copied[oldLine][newLine] += count;
            oldByte += count;
            newByte += count;
        }
    }
    std::vector<Link> links;
    std::size_t newAfter = 0;  // links come in order in both texts
    for (std::size_t oldLine = 0; oldLine < oldLines.size(); ++oldLine) {
        std::size_t best = newLines.size();
        std::uint32_t bestCount = 0;
        for (const auto& [newLine, count] : copied[oldLine]) {
            if (count > bestCount) {
                best = newLine;
                bestCount = count;
            }
        }
        if (best < newLines.size() && best >= newAfter &&
            2 * bestCount >= std::min(Length(oldLines[oldLine]), Length(newLines[best]))) {
            links.push_back(Link{oldLine, best});
            newAfter = best + 1;
        }
    }
    return links;
}

// The lines [oldFrom, oldTo) and [newFrom, newTo), paired in order.
void PairInOrder(std::size_t oldFrom, std::size_t oldTo, std::size_t newFrom, std::size_t newTo,
                 std::vector<CSideRow>& rows) {
    const std::size_t count = std::max(oldTo - oldFrom, newTo - newFrom);
    for (std::size_t k = 0; k < count; ++k) {
        CSideRow row;
        if (oldFrom + k < oldTo) {
            row.oldLine = static_cast<int>(oldFrom + k);
        }
        if (newFrom + k < newTo) {
            row.newLine = static_cast<int>(newFrom + k);
        }
        rows.push_back(row);
    }
}

// Marks the lines that bytes [start, end) touch.
void MarkChanged(const std::vector<CTextLine>& lines, std::uint32_t start, std::uint32_t end,
                 std::vector<bool>& changed) {
    for (std::size_t line = LineAt(lines, start); line < lines.size() && lines[line].start < end;
         ++line) {
        changed[line] = true;
    }
}

}  // namespace

CSideBySide SideBySideRows(const CEditScript& script) {
    CSideBySide sides;
    sides.oldLines = SplitLines(script.OldText());
    sides.newLines = SplitLines(script.NewText());
    const std::vector<CTextLine>& oldLines = sides.oldLines;
    const std::vector<CTextLine>& newLines = sides.newLines;

    std::size_t oldNext = 0;
    std::size_t newNext = 0;
    for (const Link& link : LinkLines(script, oldLines, newLines)) {
        PairInOrder(oldNext, link.oldLine, newNext, link.newLine, sides.rows);
        sides.rows.push_back(
            CSideRow{static_cast<int>(link.oldLine), static_cast<int>(link.newLine), false});
        oldNext = link.oldLine + 1;
        newNext = link.newLine + 1;
    }
    PairInOrder(oldNext, oldLines.size(), newNext, newLines.size(), sides.rows);

    // A row is a change where either line holds a deleted or an inserted byte,
    // where its two lines differ (the script may have kept their bytes for
    // another line), and where a line faces nothing.
    std::vector<bool> oldChanged(oldLines.size(), false);
    std::vector<bool> newChanged(newLines.size(), false);
    for (const CEditRun& run : script.Runs()) {
        if (run.kind == EditKind::Deletion) {
            MarkChanged(oldLines, run.oldStart, run.OldEnd(), oldChanged);
        } else if (run.kind == EditKind::Insertion) {
            MarkChanged(newLines, run.newStart, run.NewEnd(), newChanged);
        }
    }
    for (CSideRow& row : sides.rows) {
        if (row.oldLine == kNoLine || row.newLine == kNoLine) {
            row.changed = true;
            continue;
        }
        const CTextLine& old = oldLines[static_cast<std::size_t>(row.oldLine)];
        const CTextLine& now = newLines[static_cast<std::size_t>(row.newLine)];
        row.changed = oldChanged[static_cast<std::size_t>(row.oldLine)] ||
                      newChanged[static_cast<std::size_t>(row.newLine)] ||
                      script.OldText().substr(old.start, Length(old)) !=
                          script.NewText().substr(now.start, Length(now));
    }
    return sides;
}
