// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the side-by-side view, taken from an edit script: which old line
// stands beside which new line, and which face nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/SideBySideRows.h"
#include "tests/support/MadeScript.h"
#include "textdiff/CharDiff.h"

namespace {

// A row as "old | new", a missing line as "-", a changed row marked " *";
// the lines without their breaks.
std::vector<std::string> Describe(const CEditScript& script) {
    const CSideBySide sides = SideBySideRows(script);
    const auto line = [](std::string_view text, const std::vector<CTextLine>& lines, int index) {
        if (index == kNoLine) {
            return std::string("-");
        }
        const CTextLine& at = lines[static_cast<std::size_t>(index)];
        return std::string(text.substr(at.start, at.breakStart - at.start));
    };
    std::vector<std::string> rows;
    for (const CSideRow& row : sides.rows) {
        rows.push_back(line(script.OldText(), sides.oldLines, row.oldLine) + " | " +
                       line(script.NewText(), sides.newLines, row.newLine) +
                       (row.changed ? " *" : ""));
    }
    return rows;
}

TEST(SplitLines, EveryKindOfBreakEndsALine) {
    const struct {
        const char* text;
        std::vector<CTextLine> lines;
    } cases[] = {
        {"", {}},
        {"a", {{0, 1, 1}}},
        {"a\n", {{0, 1, 2}}},                // no empty line after a final break
        {"a\r\nb", {{0, 1, 3}, {3, 4, 4}}},  // "\r\n" is one break
        {"\n\n", {{0, 0, 1}, {1, 1, 2}}},    // empty lines
        {"a\rb\n\rc", {{0, 1, 2}, {2, 3, 4}, {4, 4, 5}, {5, 6, 6}}},  // "\n\r" is two
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
    }
}

TEST(SideBySideRows, LinesPairByWhatTheScriptCopies) {
    const struct {
        const char* old;
        const char* now;
        std::vector<std::string> rows;
    } cases[] = {
        {"", "", {}},
        {"a\nb\n", "a\nb\n", {"a | a", "b | b"}},
        {"a\nb\nc\n", "a\nB\nc\n", {"a | a", "b | B *", "c | c"}},
        // A line deleted faces nothing; so does one inserted.
        {"a\nb\nc\n", "a\nc\n", {"a | a", "b | - *", "c | c"}},
        {"a\nc\n", "a\nb\nc\n", {"a | a", "- | b *", "c | c"}},
        // A changed last line without a break, on either side.
        {"a\nb", "a\nc", {"a | a", "b | c *"}},
        {"a\n", "a\nb", {"a | a", "- | b *"}},
        // A line edited and one inserted after it: the edited one faces its
        // old form, wherever the diff took the old line's break from.
        {"press OK to print\nend\n",
         "press Print to print\nsee pages before print\nend\n",
         {"press OK to print | press Print to print *", "- | see pages before print *",
          "end | end"}},
        {"", "new\n", {"- | new *"}},
        {"old\n", "", {"old | - *"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(DiffCharacters(c.old, c.now)), c.rows) << c.old << " / " << c.now;
    }
}

// Where the script chose its runs matters: the rows follow what it copied.
TEST(SideBySideRows, TheRowsFollowTheScriptsOwnRuns) {
    const struct {
        ScriptRuns runs;
        std::vector<std::string> rows;
    } cases[] = {
        // Two lines rewritten into three: paired in order, the third alone.
        {{{EditKind::Copy, "x\n"},
          {EditKind::Deletion, "old one\nold two\n"},
          {EditKind::Insertion, "new 1\nnew 2\nnew 3\n"},
          {EditKind::Copy, "y\n"}},
         {"x | x", "old one | new 1 *", "old two | new 2 *", "- | new 3 *", "y | y"}},
        // A line that lost its break, its text kept: it faces its own text,
        // the deleted line before it and the added line after face nothing.
        {{{EditKind::Copy, "ab"},
          {EditKind::Deletion, "cd"},
          {EditKind::Insertion, "XY"},
          {EditKind::Copy, "\r\n"},
          {EditKind::Deletion, "gone\r\n"},
          {EditKind::Copy, "end"},
          {EditKind::Insertion, "\r\nmore"}},
         {"abcd | abXY *", "gone | - *", "end | end *", "- | more *"}},
        // The deleted line took its break along; the next line keeps its own.
        {{{EditKind::Deletion, "A\n"}, {EditKind::Copy, "B\n"}}, {"A | - *", "B | B"}},
        // A break inserted inside a line: the new first half stands alone.
        {{{EditKind::Copy, "a"}, {EditKind::Insertion, "\n"}, {EditKind::Copy, "b\n"}},
         {"- | a *", "ab | b *"}},
        // "\r\n" kept in part is no shared break: "\r" and "\r\n" differ.
        {{{EditKind::Copy, "a\r"}, {EditKind::Insertion, "\n"}, {EditKind::Copy, "b\n"}},
         {"a | a *", "b | b"}},
        // A change of the break alone changes both lines' row.
        {{{EditKind::Copy, "a"},
          {EditKind::Deletion, "\r\n"},
          {EditKind::Insertion, "\n"},
          {EditKind::Copy, "b\n"}},
         {"a | a *", "b | b"}},
    };
    for (const auto& c : cases) {
        const CMadeScript made(c.runs);
        EXPECT_EQ(Describe(made.Script()), c.rows) << made.OldText() << " / " << made.NewText();
    }
}

// Every line of both texts is in one row, in order, on random pairs.
TEST(SideBySideRows, EveryLineOnceInOrder) {
    unsigned state = 7;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    };
    const char alphabet[] = {'a', 'b', '\n', '\r', ' '};
    for (int round = 0; round < 300; ++round) {
        std::string texts[2];
        for (std::string& text : texts) {
            for (unsigned length = next() % 30; length-- > 0;) {
                text += alphabet[next() % sizeof(alphabet)];
            }
        }
        const CEditScript script = DiffCharacters(texts[0], texts[1]);
        const CSideBySide sides = SideBySideRows(script);
        int oldNext = 0;
        int newNext = 0;
        for (const CSideRow& row : sides.rows) {
            ASSERT_TRUE(row.oldLine != kNoLine || row.newLine != kNoLine);
            if (row.oldLine != kNoLine) {
                ASSERT_EQ(row.oldLine, oldNext++) << round;
            }
            if (row.newLine != kNoLine) {
                ASSERT_EQ(row.newLine, newNext++) << round;
            }
        }
        EXPECT_EQ(oldNext, static_cast<int>(sides.oldLines.size())) << round;
        EXPECT_EQ(newNext, static_cast<int>(sides.newLines.size())) << round;
    }
}

}  // namespace
