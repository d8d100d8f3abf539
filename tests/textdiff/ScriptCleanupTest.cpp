// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/ScriptCleanup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "tests/support/MadeScript.h"
#include "tests/support/RandomTexts.h"
#include "tests/textdiff/MarkedScript.h"
#include "tests/textdiff/ScriptChecks.h"
#include "textdiff/CharDiff.h"
#include "textdiff/WordDiff.h"

namespace {

constexpr EditKind C = EditKind::Copy;
constexpr EditKind D = EditKind::Deletion;
constexpr EditKind I = EditKind::Insertion;

struct CleanupCase {
    const char* why;
    ScriptRuns runs;
    std::string marked;  // the script after the step
};

void ExpectSteps(CEditScript (*step)(const CEditScript&), const std::vector<CleanupCase>& cases) {
    for (const CleanupCase& c : cases) {
        const CMadeScript made(c.runs);
        const CEditScript cleaned = step(made.Script());
        EXPECT_EQ(CheckScript(made.OldText(), made.NewText(), cleaned), "") << c.why;
        EXPECT_EQ(Marked(cleaned), c.marked) << c.why;
    }
}

TEST(ScriptCleanup, JoinsUnchangedStretchesNoLongerThanTheChangesAroundThem) {
    ExpectSteps(
        JoinShortCopies,
        {
            {"a short stretch between longer changes",
             {{D, "aaaa"}, {I, "bbbb"}, {C, " x "}, {D, "cccc"}, {I, "dddd"}},
             "[-aaaa x cccc-]{+bbbb x dddd+}"},
            {"as long as the changes", {{D, "ab"}, {C, "cd"}, {I, "ef"}}, "[-abcd-]{+cdef+}"},
            {"longer than the change before it",
             {{D, "a"}, {I, "b"}, {C, "cde"}, {D, "ffff"}, {I, "gggg"}},
             "[-a-]{+b+}cde[-ffff-]{+gggg+}"},
            {"longer than the change after it",
             {{D, "ffff"}, {I, "gggg"}, {C, "cde"}, {D, "a"}, {I, "b"}},
             "[-ffff-]{+gggg+}cde[-a-]{+b+}"},
            {"the larger side of each change counts",
             {{D, "a"}, {I, "bbbb"}, {C, "xyz"}, {D, "cccc"}, {I, "d"}},
             "[-axyzcccc-]{+bbbbxyzd+}"},
            {"blanks of every kind, however long",
             {{D, "a"}, {I, "b"}, {C, "   \t\xA0"}, {D, "c"}},
             "[-a   \t\xA0"
             "c-]{+b   \t\xA0+}"},
            {"a line break is no blank", {{D, "a"}, {C, "\r\n"}, {D, "b"}}, "[-a-]\r\n[-b-]"},
            {"a line break as short as the changes",
             {{D, "aaaa"}, {I, "bbbb"}, {C, "\r\n"}, {D, "cccc"}, {I, "dddd"}},
             "[-aaaa\r\ncccc-]{+bbbb\r\ndddd+}"},
            // "xxx" is longer than "bb", until "yy" joins "bb" with the long
            // change behind it.
            {"a joined change weighs the stretch before it again",
             {{D, "aaaaaa"}, {C, "xxx"}, {D, "bb"}, {C, "yy"}, {D, "cccccccc"}},
             "[-aaaaaaxxxbbyycccccccc-]{+xxxyy+}"},
            {"the unchanged start and end stay",
             {{C, "ab"}, {D, "c"}, {I, "d"}, {C, "e"}},
             "ab[-c-]{+d+}e"},
            {"no change", {{C, "abc"}}, "abc"},
            {"nothing", {}, ""},
        });
}

TEST(ScriptCleanup, ReplacesLinesThatShareLessThanHalf) {
    ExpectSteps(ReplaceDissimilarLines,
                {
                    // 2 x 2 shared of 4 + 4 bytes: half, kept.
                    {"half shared", {{C, "ab"}, {D, "cd"}, {I, "ef"}}, "ab[-cd-]{+ef+}"},
                    // 2 x 1 of 4 + 4.
                    {"less than half", {{C, "a"}, {D, "bcd"}, {I, "efg"}}, "[-abcd-]{+aefg+}"},
                    {"each line on its own",
                     {{C, "a"}, {D, "bcd"}, {I, "efg"}, {C, "\r\nkeep this "}, {D, "a"}, {I, "b"}},
                     "[-abcd-]{+aefg+}\r\nkeep this [-a-]{+b+}"},
                    {"lines end at every kind of break",
                     {{D, "ab"}, {I, "cd"}, {C, "x\ry\nz"}, {D, "q"}},
                     "[-abx-]{+cdx+}\ry\nz[-q-]"},
                    // Were the "\r" a break of its own, "k" would be too little of
                    // its line.
                    {"a CR LF split between runs ends no line",
                     {{C, "k"}, {D, "xyz"}, {I, "uvw"}, {C, "\r"}, {I, "\n"}, {C, "abcdefgh"}},
                     "k[-xyz-]{+uvw+}\r{+\n+}abcdefgh"},
                    {"a changed line break joins two lines",
                     {{C, "a"}, {D, "\r\n"}, {I, " "}, {C, "b"}, {D, "cdefgh"}},
                     "[-a\r\nbcdefgh-]{+a b+}"},
                    {"unchanged lines", {{C, "abc\r\ndef"}}, "abc\r\ndef"},
                });
}

// Differences the options set aside are not the clean-up's to join or replace.
TEST(ScriptCleanup, LeavesMinorRunsAsTheyAre) {
    const CMadeScript joinable({{D, "aaaa"}, {I, "bbbb"}, {C, " x "}, {D, "cccc"}, {I, "dddd"}},
                               true);
    EXPECT_EQ(JoinShortCopies(joinable.Script()), joinable.Script());
    const CMadeScript dissimilar({{C, "a"}, {D, "bcd"}, {I, "efg"}}, true);
    EXPECT_EQ(ReplaceDissimilarLines(dissimilar.Script()), dissimilar.Script());
    EXPECT_EQ(CleanUpScript(dissimilar.Script()), dissimilar.Script());
}

// The places where runs meet in the old and in the new text.
std::pair<std::set<std::uint32_t>, std::set<std::uint32_t>> Edges(const CEditScript& script) {
    std::pair<std::set<std::uint32_t>, std::set<std::uint32_t>> edges;
    for (const CEditRun& run : script.Runs()) {
        edges.first.insert({run.oldStart, run.OldEnd()});
        edges.second.insert({run.newStart, run.NewEnd()});
    }
    return edges;
}

bool IsBreakByte(std::string_view text, std::uint32_t at) {
    return at < text.size() && (text[at] == '\r' || text[at] == '\n');
}

// Whether every edge of `some` is one of `all` or lies next to a line break.
bool EdgesKept(const std::set<std::uint32_t>& all, const std::set<std::uint32_t>& some,
               std::string_view text) {
    return std::all_of(some.begin(), some.end(), [&](std::uint32_t at) {
        return all.count(at) || IsBreakByte(text, at) || (at > 0 && IsBreakByte(text, at - 1));
    });
}

// After the joining, no unchanged stretch between two changes is one that
// would join.
std::string CheckNothingJoins(const CEditScript& script) {
    const auto& runs = script.Runs();
    std::uint32_t before = 0;  // the larger side of the change before
    std::uint32_t deleted = 0;
    std::uint32_t inserted = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (runs[k].IsChange()) {
            (runs[k].kind == EditKind::Deletion ? deleted : inserted) += runs[k].length;
            continue;
        }
        before = std::max(deleted, inserted);
        deleted = inserted = 0;
        std::uint32_t after = 0;
        std::uint32_t afterDeleted = 0;
        for (std::size_t j = k + 1; j < runs.size() && runs[j].IsChange(); ++j) {
            (runs[j].kind == EditKind::Deletion ? afterDeleted : after) += runs[j].length;
        }
        after = std::max(after, afterDeleted);
        const std::string_view text = script.Text(runs[k]);
        const bool blank = std::all_of(text.begin(), text.end(), [](char c) {
            return IsBlankByte(static_cast<unsigned char>(c));
        });
        if (before > 0 && after > 0 &&
            (blank || (runs[k].length <= before && runs[k].length <= after))) {
            return "the stretch at old " + std::to_string(runs[k].oldStart) + " would join";
        }
    }
    return {};
}

// After the replacing, every line shares nothing or at least half its bytes.
std::string CheckLinesSimilar(const CEditScript& script) {
    const CEditScript again = ReplaceDissimilarLines(script);
    return again == script ? "" : "a line is left that shares less than half";
}

// Over random texts, as character scripts and as token scripts: each step
// gives a sound script of the same texts whose runs meet only where runs met
// before or at an unchanged line break, and leaves nothing it would change
// again.
TEST(ScriptCleanup, RandomScriptsStaySoundAndOnlyLoseEdges) {
    InstallDiffAllocator();
    CRandomTexts texts(7);
    for (int round = 0; round < 300; ++round) {
        const std::string oldText = texts.Text(texts.Below(50));
        const std::string newText = texts.Edited(oldText, 1 + round % 9);
        for (const CEditScript& minimal :
             {DiffCharacters(oldText, newText), DiffWordTokens(oldText, newText)}) {
            const CEditScript joined = JoinShortCopies(minimal);
            const CEditScript replaced = ReplaceDissimilarLines(minimal);
            const CEditScript cleaned = CleanUpScript(minimal);
            for (const CEditScript* step : {&joined, &replaced, &cleaned}) {
                ASSERT_EQ(CheckScript(oldText, newText, *step), "") << round;
                const auto [oldEdges, newEdges] = Edges(*step);
                EXPECT_TRUE(EdgesKept(Edges(minimal).first, oldEdges, oldText)) << round;
                EXPECT_TRUE(EdgesKept(Edges(minimal).second, newEdges, newText)) << round;
            }
            EXPECT_EQ(CheckNothingJoins(joined), "") << round << ": " << Marked(joined);
            EXPECT_EQ(CheckLinesSimilar(replaced), "") << round << ": " << Marked(replaced);
            EXPECT_EQ(cleaned, ReplaceDissimilarLines(joined)) << round;
        }
    }
}

}  // namespace
