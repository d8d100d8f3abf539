// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/Lcs.h"
#include "tests/textdiff/ExpectedRegions.h"
#include "tests/textdiff/RegionChecks.h"
#include "tests/textdiff/ScriptChecks.h"
#include "textdiff/CharDiff.h"
#include "xdiff/xdiff.h"

namespace {

// The engine's unified-diff text, collected whole.
int CollectOutput(void* priv, mmbuffer_t* buffers, int count) {
    auto* text = static_cast<std::string*>(priv);
    for (int i = 0; i < count; ++i) {
        text->append(buffers[i].ptr, static_cast<std::size_t>(buffers[i].size));
    }
    return 0;
}

class CharDiffTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDiffAllocator(); }
};

// Random pairs over a few letters plus the bytes an encoding could confuse with
// the record end: zero, CR, LF, 0x01, 0x02, and high bytes.
TEST_F(CharDiffTest, RandomPairsAreMinimalAndGiveBackBothTexts) {
    const std::string specials("\0\n\r\x01\x02\0\n\xE0\xFF", 9);
    std::mt19937 random(20261222);
    for (int round = 0; round < 4000; ++round) {
        const int letters = 2 + static_cast<int>(random() % 3);
        std::string alphabet = std::string("abcd").substr(0, letters);
        // Mostly letters, so that pairs share enough to make the script interesting.
        alphabet += specials.substr(random() % specials.size(), 1 + random() % 3);
        auto randomText = [&](std::size_t length) {
            std::string text;
            for (std::size_t k = 0; k < length; ++k) {
                text += alphabet[random() % alphabet.size()];
            }
            return text;
        };
        std::string oldText = randomText(random() % 40);
        std::string newText;
        if (round % 2) {
            newText = randomText(random() % 40);
        } else {  // a few edits of the old text
            newText = oldText;
            for (int edits = static_cast<int>(random() % 5); edits > 0; --edits) {
                std::size_t at = newText.empty() ? 0 : random() % (newText.size() + 1);
                if (random() % 2 && at < newText.size()) {
                    newText.erase(at, 1 + random() % 3);
                } else {
                    newText.insert(at, randomText(1 + random() % 3));
                }
            }
        }
        CRegions regions;
        DiffTexts(oldText, newText, regions);
        SCOPED_TRACE(::testing::PrintToString(oldText) + " -> " +
                     ::testing::PrintToString(newText));
        ASSERT_EQ(CheckRegions(oldText, newText, regions), "");
        // The script behind the regions knows both sides.
        const CEditScript script = DiffCharacters(oldText, newText);
        ASSERT_EQ(CheckScript(oldText, newText, script), "");
        ASSERT_EQ(ScriptDistance(script), EditDistance(regions));
        ASSERT_EQ(EditDistance(regions), static_cast<long>(oldText.size() + newText.size()) -
                                             2 * LcsLength(oldText, newText));
        // Of the minimal scripts, the one of the engine's rule.
        ASSERT_TRUE(ScriptMarks(script) == RuleScriptMarks(oldText, newText));
    }
}

// Longer pairs take the bit-parallel path: rows of several words, several
// blocks of the traceback, and a band that is right at once or widened.
TEST_F(CharDiffTest, LongPairsAreMinimal) {
    std::mt19937 random(1986);
    for (int round = 0; round < 80; ++round) {
        const std::string alphabet =
            round % 2 ? std::string("ab\r\n", 4) : std::string("abcd\x01\xF0\0\n", 8);
        auto randomText = [&](std::size_t length) {
            std::string text;
            for (std::size_t k = 0; k < length; ++k) {
                text += alphabet[random() % alphabet.size()];
            }
            return text;
        };
        // A few pairs long enough for the engine's larger (odd and even)
        // distance budgets.
        const std::size_t longest = round % 10 == 0 ? 2300 : 600;
        const std::string oldText = randomText(longest - 500 + random() % 500);
        std::string newText = oldText;
        const int edits = static_cast<int>(random() % 4);  // 0: unrelated
        if (edits == 0) {
            newText = randomText(longest - 500 + random() % 500);
        }
        for (int k = 0; k < edits * static_cast<int>(longest) / 30; ++k) {
            const std::size_t at = random() % (newText.size() + 1);
            if (random() % 2 && at < newText.size()) {
                newText.erase(at, 1 + random() % 4);
            } else {
                newText.insert(at, randomText(1 + random() % 4));
            }
        }
        CRegions regions;
        DiffTexts(oldText, newText, regions);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(CheckRegions(oldText, newText, regions), "");
        ASSERT_TRUE(ScriptMarks(DiffCharacters(oldText, newText)) ==
                    RuleScriptMarks(oldText, newText));
    }
}

std::string Repeated(const std::string& pattern, std::size_t size) {
    std::string text;
    while (text.size() < size) {
        text += pattern;
    }
    text.resize(size);
    return text;
}

// Pairs of the shapes each strategy of the engine is for, long enough to leave
// Myers' budget: the records that cannot match set aside (periodic texts with
// a letter of their own), a short side embedded in a long one, a distance
// just above the budget, rotations and moved blocks whose shared runs bound
// the distance (either way round, so that the band narrows from either side),
// regular substitutions that Myers finishes once the runs show the distance,
// a small alphabet, and pairs far apart whose bands fail before the last row.
TEST_F(CharDiffTest, StructuredPairsAreMinimal) {
    std::mt19937 random(1251);
    auto randomText = [&](std::size_t length, const std::string& alphabet) {
        std::string text;
        for (std::size_t k = 0; k < length; ++k) {
            text += alphabet[random() % alphabet.size()];
        }
        return text;
    };
    const std::string prose = randomText(3000, "abcdefghij \r\n");
    std::string substituted = prose;
    for (std::size_t at = 5; at < substituted.size(); at += 9) {
        substituted[at] = substituted[at] == 'a' ? 'b' : 'a';
    }
    std::string insideEdited = prose.substr(1000, 400);
    insideEdited[200] = 'z';  // one character the long side lacks
    const std::string longProse = randomText(6000, "abcdefghijklmnopqrstuvwxyz ,.\r\n");
    std::string sparse = longProse;
    for (std::size_t at = 17; at < sparse.size(); at += 40) {
        sparse[at] = sparse[at] == 'a' ? 'b' : 'a';
    }
    std::string blocks;
    for (std::size_t from : {4000, 1500, 5200, 0, 2700}) {
        blocks += longProse.substr(from, from == 5200 ? 800 : from == 2700 ? 1300 : 1200);
    }
    const std::string dna = randomText(5000, "acgt");
    std::string dnaEdited = dna;
    for (std::size_t at = 33; at + 4 < dnaEdited.size(); at += 97) {
        dnaEdited.erase(at, 1 + at % 3);
        dnaEdited.insert(at + 20, "gattaca", 1 + at % 5);
    }
    const struct {
        const char* name;
        std::string oldText;
        std::string newText;
    } kCases[] = {
        {"periodic, one letter on each side", Repeated("abc", 3000), Repeated("abd", 3000)},
        {"periodic, a letter of the old side", Repeated("abcde", 3000), Repeated("abcda", 3000)},
        {"periodic, letters shared", Repeated("abc", 3000), Repeated("acb", 2900)},
        {"short inside long", prose.substr(1000, 400), prose},
        {"long around short", prose, prose.substr(1000, 400)},
        {"short inside long with an edit", insideEdited, prose},
        {"substituted every 9", prose, substituted},
        {"rotated by 300", prose, prose.substr(2700) + prose.substr(0, 2700)},
        {"rotated by 1100", prose, prose.substr(1900) + prose.substr(0, 1900)},
        {"rotated by 1500 the other way", longProse.substr(4500) + longProse.substr(0, 4500),
         longProse},
        {"rotated by 2100", longProse, longProse.substr(3900) + longProse.substr(0, 3900)},
        {"blocks moved around", longProse, blocks},
        {"a shared head, the rest unrelated", longProse,
         longProse.substr(0, 2500) + randomText(3000, "abcdefghijklmnopqrstuvwxyz ,.\r\n")},
        {"substituted every 40", longProse, sparse},
        {"four letters edited every 97", dna, dnaEdited},
        {"four letters unrelated", dna, randomText(4800, "acgt")},
        {"zeros against line feeds", Repeated(std::string("a\0b\n", 4), 2000),
         Repeated(std::string("a\nb\0", 4), 2100)},
    };
    for (const auto& c : kCases) {
        CRegions regions;
        DiffTexts(c.oldText, c.newText, regions);
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CheckRegions(c.oldText, c.newText, regions), "");
        EXPECT_TRUE(ScriptMarks(DiffCharacters(c.oldText, c.newText)) ==
                    RuleScriptMarks(c.oldText, c.newText));
    }
}

struct DiffCase {
    const char* name;
    std::string oldText;
    std::string newText;
    std::vector<ExpectedRegion> expected;
};

void PrintTo(const DiffCase& c, std::ostream* os) {
    *os << c.name;
}

class DiffExamplesTest : public ::testing::TestWithParam<DiffCase> {
protected:
    void SetUp() override { InstallDiffAllocator(); }
};

TEST_P(DiffExamplesTest, GivesRegions) {
    const DiffCase& c = GetParam();
    CRegions regions;
    DiffTexts(c.oldText, c.newText, regions);
    ExpectRegions(regions, c.expected);
    EXPECT_EQ(CheckRegions(c.oldText, c.newText, regions), "");
}

const DiffCase kDiffCases[] = {
    {"Replacement",
     "abc",
     "aXc",
     {{REGION_COPY, "a", 0},
      {REGION_DELETION, "b", 1},
      {REGION_INSERTION, "X", 2},
      {REGION_COPY, "c", 2}}},
    {"InsertionAtStart", "bc", "abc", {{REGION_INSERTION, "a", 0}, {REGION_COPY, "bc", 0}}},
    {"DeletionAtEnd", "abc", "ab", {{REGION_COPY, "ab", 0}, {REGION_DELETION, "c", 2}}},
    {"Equal", "ab", "ab", {{REGION_COPY, "ab", 0}}},
    {"BothEmpty", "", "", {}},
    {"OldEmpty", "", "xy", {{REGION_INSERTION, "xy", 0}}},
    {"NewEmpty", "abc", "", {{REGION_DELETION, "abc", 0}}},
    // Beyond the distance Myers is given, one empty side takes the other path.
    {"LongTextIntoEmpty",
     "",
     std::string(300, 'x'),
     {{REGION_INSERTION, std::string(300, 'x'), 0}}},
    {"LongTextToEmpty", std::string(300, 'x'), "", {{REGION_DELETION, std::string(300, 'x'), 0}}},
    {"LongTextAroundShort",
     "ab",
     std::string(150, 'x') + "ab" + std::string(150, 'y'),
     {{REGION_INSERTION, std::string(150, 'x'), 0},
      {REGION_COPY, "ab", 0},
      {REGION_INSERTION, std::string(150, 'y'), 2}}},
    // An insertion at the end of the old text stands at the old length.
    {"InsertionAtEnd", "ab", "abcd", {{REGION_COPY, "ab", 0}, {REGION_INSERTION, "cd", 2}}},
    {"LineBreakAdded",
     "ab",
     "a\r\nb",
     {{REGION_COPY, "a", 0}, {REGION_INSERTION, "\r\n", 1}, {REGION_COPY, "b", 1}}},
    {"LineBreakRemoved",
     "a\r\nb",
     "ab",
     {{REGION_COPY, "a", 0}, {REGION_DELETION, "\r\n", 1}, {REGION_COPY, "b", 3}}},
    // Every byte is itself: 0x01 is not a carriage return, 0x02 not a line feed.
    {"ControlBytesDifferFromLineBreak",
     "a\r\nb",
     "a\x01\x02"
     "b",
     {{REGION_COPY, "a", 0},
      {REGION_DELETION, "\r\n", 1},
      {REGION_INSERTION, "\x01\x02", 3},
      {REGION_COPY, "b", 3}}},
    {"LineFeedIsNotZero", "\n", "\x01\n", {{REGION_INSERTION, "\x01", 0}, {REGION_COPY, "\n", 0}}},
    // Zero bytes are characters like any other, and never a line feed.
    {"ZeroBytesInside",
     std::string("same\0old", 8),
     std::string("same\0new", 8),
     {{REGION_COPY, std::string("same\0", 5), 0},
      {REGION_DELETION, "old", 5},
      {REGION_INSERTION, "new", 8}}},
    {"LineFeedReplacedByZero",
     "a\nb",
     std::string("a\0b", 3),
     {{REGION_COPY, "a", 0},
      {REGION_DELETION, "\n", 1},
      {REGION_INSERTION, std::string(1, '\0'), 2},
      {REGION_COPY, "b", 2}}},
    {"ZeroReplacedByLineFeed",
     std::string("a\0b", 3),
     "a\nb",
     {{REGION_COPY, "a", 0},
      {REGION_DELETION, std::string(1, '\0'), 1},
      {REGION_INSERTION, "\n", 2},
      {REGION_COPY, "b", 2}}},
    {"OnlyZeros",
     std::string(3, '\0'),
     std::string(5, '\0'),
     {{REGION_COPY, std::string(3, '\0'), 0}, {REGION_INSERTION, std::string(2, '\0'), 3}}},
    // Of the minimal scripts, the engine's rule: the common head first, then
    // read back from the end, the matches as late in the new text as can be.
    {"RuleKeepsTheLatestMatch",
     "ab",
     "ba",
     {{REGION_INSERTION, "b", 0}, {REGION_COPY, "a", 0}, {REGION_DELETION, "b", 1}}},
    {"RuleKeepsTheHead", "a", "aa", {{REGION_COPY, "a", 0}, {REGION_INSERTION, "a", 1}}},
    {"RuleBetweenHeadAndTail",
     "xaby",
     "xbay",
     {{REGION_COPY, "x", 0},
      {REGION_INSERTION, "b", 1},
      {REGION_COPY, "a", 1},
      {REGION_DELETION, "b", 2},
      {REGION_COPY, "y", 3}}},
    {"HighBytes",
     "\xC0\xFF",
     "\xC0\x80\xFF",
     {{REGION_COPY, "\xC0", 0}, {REGION_INSERTION, "\x80", 1}, {REGION_COPY, "\xFF", 1}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DiffExamplesTest, ::testing::ValuesIn(kDiffCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The engine's output for whole texts, as text for callers that want it.
TEST_F(CharDiffTest, EngineOutputOfExamples) {
    const struct {
        std::string oldText;
        std::string newText;
        std::string output;
    } kExamples[] = {
        {"abc", "aXc", "@@ -2,1 +2,1 @@\n-b\n+X\n"},
        {"bc", "abc", "@@ -0,0 +1,1 @@\n+a\n"},
        {"abc", "ab", "@@ -3,1 +2,0 @@\n-c\n"},
        {"ab", "ab", ""},
        {"", "xy", "@@ -0,0 +1,2 @@\n+x\n+y\n"},
        {"abc", "", "@@ -1,3 +0,0 @@\n-a\n-b\n-c\n"},
        // A line feed of the text is a record of one zero byte.
        {"a\r\n", "a\r", std::string("@@ -3,1 +2,0 @@\n-\0\n", 19)},
        // A zero byte is a record of two.
        {std::string("a\0", 2), "a\n", std::string("@@ -2,1 +2,1 @@\n-\0\0\n+\0\n", 23)},
    };
    for (const auto& example : kExamples) {
        mmfile_t oldFile = {};
        mmfile_t newFile = {};
        ASSERT_EQ(TextToMemoryFile(example.oldText.data(),
                                   static_cast<long>(example.oldText.size()), &oldFile),
                  0);
        ASSERT_EQ(TextToMemoryFile(example.newText.data(),
                                   static_cast<long>(example.newText.size()), &newFile),
                  0);
        std::string output;
        xpparam_t parameters = {XDF_NEED_MINIMAL};
        xdemitconf_t config = {0};
        xdemitcb_t callback = {&output, CollectOutput};
        EXPECT_EQ(xdl_diff(&oldFile, &newFile, &parameters, &config, &callback), 0);
        EXPECT_EQ(output, example.output) << ::testing::PrintToString(example.oldText) << " -> "
                                          << ::testing::PrintToString(example.newText);
        xdl_free_mmfile(&oldFile);
        xdl_free_mmfile(&newFile);
    }
}

// Every byte inserted into an empty text comes back as the engine's record of
// it: one record per byte, no two bytes alike, and none but its end a line feed.
TEST_F(CharDiffTest, EveryByteHasARecordOfItsOwn) {
    std::vector<std::string> records;
    for (int c = 0; c < 256; ++c) {
        const std::string text(1, static_cast<char>(c));
        mmfile_t empty = {};
        mmfile_t file = {};
        ASSERT_EQ(TextToMemoryFile("", 0, &empty), 0);
        ASSERT_EQ(TextToMemoryFile(text.data(), 1, &file), 0);
        std::string output;
        xpparam_t parameters = {XDF_NEED_MINIMAL};
        xdemitconf_t config = {0};
        xdemitcb_t callback = {&output, CollectOutput};
        EXPECT_EQ(xdl_diff(&empty, &file, &parameters, &config, &callback), 0);
        xdl_free_mmfile(&empty);
        xdl_free_mmfile(&file);
        const std::string header = "@@ -0,0 +1,1 @@\n+";
        ASSERT_EQ(output.compare(0, header.size(), header), 0) << c;
        const std::string record = output.substr(header.size());
        ASSERT_GE(record.size(), 2u) << c;
        EXPECT_EQ(record.find('\n'), record.size() - 1) << c;
        EXPECT_EQ(std::count(records.begin(), records.end(), record), 0) << c;
        records.push_back(record);

        CRegions regions;
        DiffTexts(std::string_view(), text, regions);
        ASSERT_EQ(regions.m_aRegions.size(), 1u);
        EXPECT_EQ(regions.m_aRegions[0].m_strText, text) << c;
    }
}

struct CHunk {
    long oldStart, oldCount, newStart, newCount;
    friend bool operator==(const CHunk&, const CHunk&) = default;
};

// The engine's changes for the memory files of two texts.
std::vector<CHunk> MemoryFileHunks(const std::string& oldText, const std::string& newText) {
    mmfile_t oldFile = {};
    mmfile_t newFile = {};
    EXPECT_EQ(TextToMemoryFile(oldText.data(), static_cast<long>(oldText.size()), &oldFile), 0);
    EXPECT_EQ(TextToMemoryFile(newText.data(), static_cast<long>(newText.size()), &newFile), 0);
    std::vector<CHunk> hunks;
    xpparam_t parameters = {XDF_NEED_MINIMAL};
    xdemitconf_t config = {0, [](long a, long b, long c, long d, void* data) {
                               static_cast<std::vector<CHunk>*>(data)->push_back({a, b, c, d});
                               return 0;
                           }};
    xdemitcb_t callback = {&hunks, nullptr};
    EXPECT_EQ(xdl_diff(&oldFile, &newFile, &parameters, &config, &callback), 0);
    xdl_free_mmfile(&oldFile);
    xdl_free_mmfile(&newFile);
    return hunks;
}

// DiffCharacters hands the bytes to the engine without memory files; the
// script is the one the memory files give, zero bytes and line feeds
// included (their records are of other sizes there).
TEST_F(CharDiffTest, BytesGiveTheScriptOfTheMemoryFiles) {
    const std::string alphabet("ab\0\n\r", 5);
    std::mt19937 random(1251);
    for (int round = 0; round < 300; ++round) {
        auto randomText = [&](std::size_t length) {
            std::string text;
            for (std::size_t k = 0; k < length; ++k) {
                text += alphabet[random() % alphabet.size()];
            }
            return text;
        };
        const std::size_t longest = round % 10 == 0 ? 2000 : 50;
        const std::string oldText = randomText(random() % longest);
        const std::string newText = round % 2 ? randomText(random() % longest) : oldText + "a";
        const CEditScript script = DiffCharacters(oldText, newText);
        std::vector<CHunk> fromScript;
        for (const CEditRun& run : script.Runs()) {
            if (run.kind == EditKind::Deletion) {
                fromScript.push_back({run.oldStart, run.length, run.newStart, 0});
            } else if (run.kind == EditKind::Insertion) {
                if (!fromScript.empty() &&
                    fromScript.back().oldStart + fromScript.back().oldCount ==
                        static_cast<long>(run.oldStart) &&
                    fromScript.back().newCount == 0 &&
                    fromScript.back().newStart == static_cast<long>(run.newStart)) {
                    fromScript.back().newCount = run.length;  // the insertion of a replacement
                } else {
                    fromScript.push_back({run.oldStart, 0, run.newStart, run.length});
                }
            }
        }
        ASSERT_EQ(fromScript, MemoryFileHunks(oldText, newText))
            << ::testing::PrintToString(oldText) << " -> " << ::testing::PrintToString(newText);
    }
}

// The zero-terminated form ends each text at its first zero byte.
TEST_F(CharDiffTest, TerminatedTextsEndAtTheirZero) {
    CRegions regions;
    DiffTexts("ab\0cd", "a\0zz", regions);
    ExpectRegions(regions, {{REGION_COPY, "a", 0}, {REGION_DELETION, "b", 1}});
}

}  // namespace
