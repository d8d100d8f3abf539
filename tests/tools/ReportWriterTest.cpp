// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/ReportWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "tests/tools/HelpTree.h"
#include "tools/report/HtmlReport.h"
#include "tools/report/JsonReport.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

struct WriterCase {
    const char* name;
    const char* oldFile;
    const char* newFile;
    bool showAll;
    const char* report;
    int context = 3;
};

// clang-format off
const WriterCase kWriterCases[] = {
    {"IdenticalFilesShowOnlyTheRoot",
     "root R\nfolder A\n  topic t\n", "root R\nfolder A\n  topic t\n", false,
     "= R/\n"},
    {"IdenticalFilesWithAllShowEverythingUnchanged",
     "root R\nfolder A\n  folder B\n  topic t x\ntopic u\n",
     "root R\nfolder A\n  folder B\n  topic t x\ntopic u\n", true,
     "= R/\n  = A/\n    = B/\n    = t\n  = u\n"},
    // A folder on one side only comes with its whole subtree under its mark.
    {"OneSidedFoldersShowTheirWholeSubtree",
     "folder Gone\n  folder Inner\n    topic deep\n  topic t\n",
     "folder New\n  topic n one\n", false,
     "~ /\n"
     "  - Gone/\n    - Inner/\n      - deep\n    - t\n"
     "  + New/\n    + n\n"},
    // Unchanged items are left out unless asked for; the path to a change stays.
    {"UnchangedItemsOnlyWithAll",
     "folder A\n  topic same\n  topic t\n    | 1\nfolder B\n",
     "folder A\n  topic same\n  topic t\n    | 2\nfolder B\n", false,
     "~ /\n  ~ A/\n    ~ t\n      title: t\n      text: [-1-]{+2+}\n"},
    {"UnchangedItemsWithAll",
     "folder A\n  topic same\n  topic t\n    | 1\nfolder B\n",
     "folder A\n  topic same\n  topic t\n    | 2\nfolder B\n", true,
     "~ /\n  = B/\n  ~ A/\n    = same\n    ~ t\n      title: t\n      text: [-1-]{+2+}\n"},
    // A multi-line text continues at the indentation of its caption.
    {"MultiLineTextKeepsItsIndentation",
     "folder A\n  topic t\n    | one\n    | two\n",
     "folder A\n  topic t\n    | one\n    | 2\n", false,
     "~ /\n  ~ A/\n    ~ t\n      title: t\n      text: one\n      [-two-]{+2+}\n"},
    // Labels are decoded, and their control characters escaped.
    {"LabelsAreDecodedAndEscaped",
     "root Справка\\x1b\ntopic a\\nb\\tc rest\n", "root Справка\\x1b\n", false,
     "~ Справка\\x1B/\n  - a\\x0Ab\\x09c\n"},
    // A changed text shows its changed lines with `context` lines around them;
    // each stretch left out is one line, and a stretch of one line is shown.
    {"ContextAroundAChange", "folder A\n  topic t\n    | 1\n    | 2\n    | 3\n    | 4\n    | 5\n    | 6\n    | 7\n    | 8\n    | 9\n    | 10\n", "folder A\n  topic t\n    | 1\n    | 2\n    | 3\n    | 4\n    | 5\n    | six\n    | 7\n    | 8\n    | 9\n    | 10\n", false,
     "~ /\n  ~ A/\n    ~ t\n      title: t\n      text: … 4 строки без изменений …\n"
     "      5\n      [-6-]{+six+}\n      7\n      … 3 строки без изменений …\n", 1},
    {"NoContext", "folder A\n  topic t\n    | 1\n    | 2\n    | 3\n    | 4\n    | 5\n    | 6\n    | 7\n    | 8\n    | 9\n    | 10\n", "folder A\n  topic t\n    | 1\n    | 2\n    | 3\n    | 4\n    | 5\n    | six\n    | 7\n    | 8\n    | 9\n    | 10\n", false,
     "~ /\n  ~ A/\n    ~ t\n      title: t\n      text: … 5 строк без изменений …\n"
     "      [-6-]{+six+}\n      … 4 строки без изменений …\n", 0},
    {"ContextThatLeavesOneLineShowsIt", "folder A\n  topic t\n    | 1\n    | 2\n    | 3\n    | 4\n    | 5\n    | 6\n    | 7\n    | 8\n    | 9\n    | 10\n", "folder A\n  topic t\n    | 1\n    | 2\n    | 3\n    | 4\n    | 5\n    | six\n    | 7\n    | 8\n    | 9\n    | 10\n", false,
     "~ /\n  ~ A/\n    ~ t\n      title: t\n      text: 1\n      2\n      3\n      4\n"
     "      5\n      [-6-]{+six+}\n      7\n      8\n      9\n      10\n", 4},
    {"WholeText", "folder A\n  topic t\n    | 1\n    | 2\n    | 3\n    | 4\n    | 5\n    | 6\n    | 7\n    | 8\n    | 9\n    | 10\n", "folder A\n  topic t\n    | 1\n    | 2\n    | 3\n    | 4\n    | 5\n    | six\n    | 7\n    | 8\n    | 9\n    | 10\n", false,
     "~ /\n  ~ A/\n    ~ t\n      title: t\n      text: 1\n      2\n      3\n      4\n"
     "      5\n      [-6-]{+six+}\n      7\n      8\n      9\n      10\n", kWholeText},
    // The title is always whole; a text without a change is left out as a whole.
    {"TitleChangeLeavesTheTextOut",
     "topic t a\n  | 1\n  | 2\n  | 3\n", "topic t b\n  | 1\n  | 2\n  | 3\n", false,
     "~ /\n  ~ t\n    title: t [-a-]{+b+}\n    text: … 3 строки без изменений …\n", 3},
};
// clang-format on

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportWriterTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(ReportWriterTest, WritesTheMergedTreeInTheTreesOrder) {
    const WriterCase& c = GetParam();
    auto oldHelp = ParseHelpDescription(c.oldFile);
    auto newHelp = ParseHelpDescription(c.newFile);
    CFolderDiff root;
    const bool differs = CompareHelp(oldHelp.get(), newHelp.get(), root);
    std::ostringstream out;
    WriteReport(out, root, differs, ReportStyle{c.showAll, FieldMarkup::Brackets, c.context});
    EXPECT_EQ(out.str(), c.report);
}

INSTANTIATE_TEST_SUITE_P(Trees, ReportWriterTest, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ElisionLine, SaysHowManyLinesInRussian) {
    const std::pair<std::size_t, const char*> cases[] = {
        {1, "… 1 строка без изменений …"},    {2, "… 2 строки без изменений …"},
        {4, "… 4 строки без изменений …"},    {5, "… 5 строк без изменений …"},
        {11, "… 11 строк без изменений …"},   {12, "… 12 строк без изменений …"},
        {21, "… 21 строка без изменений …"},  {104, "… 104 строки без изменений …"},
        {111, "… 111 строк без изменений …"},
    };
    for (const auto& [count, line] : cases) {
        EXPECT_EQ(ElisionLine(count), line);
    }
}

// The diffs made on many threads ahead of the writer give the report made
// one topic at a time, in every format; records that already hold their
// merged texts are used as they are; with moves too (the text report), where
// the topics moved with a changed text have merged texts of their own. The texts are long and
// rewritten, so that the diffs take long enough for the workers to be called in.
TEST(ReportWriterThreads, ManyThreadsWriteWhatOneWrites) {
    std::mt19937 random(5);
    TestTrees::Node oldRoot{"R", {}, {}};
    TestTrees::Node newRoot{"R", {}, {}};
    for (int f = 0; f < 6; ++f) {
        oldRoot.folders.push_back({"F" + std::to_string(f), {}, {}});
        newRoot.folders.push_back({"F" + std::to_string(f), {}, {}});
        for (int t = 0; t < 60; ++t) {
            auto text = [&] {
                std::string s(2000 + random() % 3000, 'a');
                for (char& c : s) {
                    c = "ab \r\n"[random() % 5];
                }
                return s;
            };
            const std::string key = "t" + std::to_string(t);
            const std::string oldText = text();
            oldRoot.folders.back().topics.emplace_back(key, oldText);
            newRoot.folders.back().topics.emplace_back(key, t % 4 ? text() : oldText);
        }
    }
    // Topics moved to the next folder, most of them edited on the way.
    for (int f = 0; f < 6; ++f) {
        for (int t = 0; t < 8; ++t) {
            const std::string title = "m" + std::to_string(f) + "-" + std::to_string(t);
            std::string text(3000, 'a');
            for (char& c : text) {
                c = "ab \r\n"[random() % 5];
            }
            oldRoot.folders[f].topics.emplace_back(title, text);
            for (int k = t % 3 ? 20 : 0; k > 0; --k) {
                text[random() % text.size()] = 'x';
            }
            newRoot.folders[(f + 1) % 6].topics.emplace_back(title, text);
        }
    }
    auto oldHelp = TestTrees::BuildHelp(oldRoot);
    auto newHelp = TestTrees::BuildHelp(newRoot);
    CFolderDiff root;
    const bool differs = CompareHelp(oldHelp.get(), newHelp.get(), root);
    // Some records are asked for their merged texts before the report.
    root.m_changedGroups[1].m_changedElements[3].GetScript(TOPIC_FIELD_TEXT, {});
    CMoves moves;
    DetectMoves(*oldHelp, *newHelp, root, moves);
    ASSERT_EQ(moves.GetTopicMoves().size(), 48u);
    for (const CTopicMove& move : moves.GetTopicMoves()) {
        if (move.TextsDiffer()) {
            move.GetDiff().GetScript(TOPIC_FIELD_TITLE, {});
            break;
        }
    }
    auto write = [&](unsigned threads, int format, const CMoves* found) {
        const ReportStyle style{format == 0, FieldMarkup::Brackets, 2, threads};
        std::ostringstream out;
        if (format == 0) {
            WriteReport(out, root, differs, style, found);
        } else if (format == 1) {
            WriteJsonPair(out, root, differs, style, found);
        } else {
            WriteHtmlPair(out, root, differs, style, 0, found);
        }
        return out.str();
    };
    for (int format = 0; format < 3; ++format) {
        const std::string alone = write(0, format, nullptr);
        EXPECT_GT(alone.size(), 10000u);
        for (const unsigned threads : {1u, 3u, 16u}) {
            EXPECT_EQ(write(threads, format, nullptr), alone)
                << "format " << format << ", " << threads;
        }
    }
    // The walk with moves hands every format the same items and texts.
    const std::string alone = write(0, 0, &moves);
    EXPECT_NE(alone.find("from: F0/m0-1"), std::string::npos);
    EXPECT_EQ(write(16, 0, &moves), alone);
}

}  // namespace
