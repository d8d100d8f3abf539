// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compare/DiffCounts.h"
#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "compare/RuleFile.h"
#include "tests/compare/RecordDump.h"
#include "tests/textdiff/ScriptChecks.h"
#include "textdiff/CharDiff.h"
#include "textdiff/Normalise.h"
#include "textdiff/TextDiff.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

CDiffOptions Ignoring(unsigned ignore) {
    CDiffOptions options;
    options.ignore = ignore;
    return options;
}

struct AsideCase {
    const char* name;
    unsigned ignore;
    const char* oldFile;
    const char* newFile;
    bool differs;      // what CompareHelp returns
    DiffState root;    // the root's state
    const char* dump;  // DumpRecord: "%" for changed only in ignored ways
};

// clang-format off
const AsideCase kAsideCases[] = {
    {"ACaseChangeIsSetAsideAndTheFilesDoNotDiffer", IGNORE_CASE,
     "topic t\n  | Hello\n", "topic t\n  | HELLO\n",
     false, DiffState::ChangedIgnored,
     "% t\n  title t\n  text H[-ello-]{+ELLO+}\n"},
    {"WithoutTheOptionEveryByteCounts", IGNORE_NONE,
     "topic t\n  | Hello\n", "topic t\n  | HELLO\n",
     true, DiffState::Changed,
     "~ t\n  title t\n  text H[-ello-]{+ELLO+}\n"},
    {"AFolderWithOnlySetAsideChangesIsSetAsideToo", IGNORE_BLANKS,
     "folder F\n  topic t\n    | a  b\n  topic u\n    | same\n",
     "folder F\n  topic t\n    | a b\n  topic u\n    | same\n",
     false, DiffState::ChangedIgnored,
     "% F/\n  = u\n  % t\n    title t\n    text a [- -]b\n"},
    {"ARealChangeBesideMakesTheFolderChanged", IGNORE_LINE_BREAKS,
     "folder F\n  topic t\n    | a\\r\\nb\n  topic u\n    | old\n",
     "folder F\n  topic t\n    | a\\nb\n  topic u\n    | new\n",
     true, DiffState::Changed,
     "~ F/\n  % t\n    title t\n    text a[-\\r-]\\nb\n  ~ u\n    title u\n    text [-old-]{+new+}\n"},
    {"TheTitleCountsToo", IGNORE_TYPOGRAPHY,
     "topic t «a»\n", "topic t \"a\"\n",
     false, DiffState::ChangedIgnored,
     "% t \xAB" "a\xBB\n  title t [-\xAB-]{+\"+}a[-\xBB-]{+\"+}\n  text \n"},
    {"KeysStayExact", IGNORE_CASE,
     "topic T\n", "topic t\n",
     true, DiffState::Changed,
     "- T\n+ t\n"},
    {"OneSideOnlyIsStillRemovedAndAdded", IGNORE_BLANKS,
     "topic a\n", "topic b\n",
     true, DiffState::Changed,
     "- a\n+ b\n"},
};
// clang-format on

void PrintTo(const AsideCase& c, std::ostream* os) {
    *os << c.name;
}

class SetAsideMatchingTest : public ::testing::TestWithParam<AsideCase> {
protected:
    void SetUp() override { InstallDiffAllocator(); }
};

TEST_P(SetAsideMatchingTest, ListsWhatDiffersOnlyInIgnoredWaysApart) {
    const AsideCase& c = GetParam();
    auto oldHelp = ParseHelpDescription(c.oldFile);
    auto newHelp = ParseHelpDescription(c.newFile);
    CFolderDiff root;
    EXPECT_EQ(CompareHelp(oldHelp.get(), newHelp.get(), root, Ignoring(c.ignore)), c.differs);
    EXPECT_EQ(CDiffItem::Root(root).GetState(), c.root);
    // The scripts made for the options set aside exactly what the state says.
    // (First: a record keeps the scripts of the options it was first asked with.)
    WalkComparison(root, [&](const CDiffItem& item, int) {
        if (const CTopicDiff* record = item.GetTopicRecord()) {
            bool major = false;
            for (const CEditScript& script : record->GetScripts(Ignoring(c.ignore))) {
                major = major || script.HasMajorChange();
            }
            EXPECT_EQ(major, item.GetState() == DiffState::Changed);
        }
    });
    CFolderDiff plain;  // the dump shows every byte's difference
    CompareHelp(oldHelp.get(), newHelp.get(), plain, Ignoring(c.ignore));
    EXPECT_EQ(DumpRecord(plain, *oldHelp, *newHelp), c.dump);
}

INSTANTIATE_TEST_SUITE_P(Files, SetAsideMatchingTest, ::testing::ValuesIn(kAsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Counted apart, and no difference of its own: the steps and the filter pass over it.
TEST(SetAsideCountsTest, AreListedApartAndAreNoDifference) {
    auto oldHelp = ParseHelpDescription(
        "folder F\n  topic t\n    | A\ntopic x\n  | Yes\ntopic y\n  | 1\ntopic gone\n");
    auto newHelp =
        ParseHelpDescription("folder F\n  topic t\n    | a\ntopic x\n  | yes\ntopic y\n  | 2\n");
    CFolderDiff root;
    ASSERT_TRUE(CompareHelp(oldHelp.get(), newHelp.get(), root, Ignoring(IGNORE_CASE)));
    const CComparisonCounts counts(root);
    EXPECT_EQ(counts.GetTotals().ignoredTopics, 2u);
    EXPECT_EQ(counts.GetTotals().ignoredFolders, 1u);
    EXPECT_EQ(counts.GetTotals().changedTopics, 1u);
    EXPECT_EQ(counts.GetTotals().removedTopics, 1u);
    EXPECT_EQ(counts.GetTotals().changedFolders, 0u);
    EXPECT_TRUE(counts.GetTotals().Any());
    int differences = 0;
    WalkComparison(root, [&](const CDiffItem& item, int) {
        if (item.GetState() == DiffState::ChangedIgnored) {
            EXPECT_FALSE(IsDifferenceItem(item));
        }
        differences += IsDifferenceItem(item) ? 1 : 0;
    });
    EXPECT_EQ(differences, 2);  // y and gone
    const CDiffItem folder = CDiffItem::Of(root.m_ignoredGroups.at(0), DiffState::ChangedIgnored);
    EXPECT_EQ(counts.GetBelow(folder).ignoredTopics, 1u);
}

struct RuleErrorCase {
    const char* what;
    std::string file;
    std::string message;  // how the error begins
};

TEST(RuleFileTest, AMalformedRuleNamesItsLineAndWhatIsWrong) {
    const std::vector<RuleErrorCase> cases = {
        {"no tab", "# rules\nabc\n", "строка 2: нет табуляции между образцом и заменой"},
        {"a bad pattern in RE2's words", "ok\tfine\n\n(ab\tx\n",
         "строка 3: ошибка в образце: missing ): (ab"},
        {"a group the pattern lacks", "(a)\t\\2\n", "строка 1: ошибка в замене: "},
        {"a replacement of no Windows-1251 character", "a\t\xC4\x81\n",
         "строка 1: замена не в UTF-8 или в ней есть знак"},
        {"a replacement that is no UTF-8", "a\t\xFF\n",
         "строка 1: замена не в UTF-8 или в ней есть знак"},
        {"CR LF lines count as lines", "a\tb\r\n\r\nc\r\n", "строка 3: нет табуляции"},
    };
    for (const RuleErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(ParseRules(c.file, error), nullptr);
        EXPECT_EQ(error.substr(0, c.message.size()), c.message);
    }
}

TEST(RuleFileTest, AMissingFileIsNamed) {
    std::string error;
    EXPECT_EQ(ReadRulesFile("/nonexistent/rules.txt", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/rules.txt"), std::string::npos);
}

// Rules match the Windows-1251 text by its characters: Cyrillic classes, case
// folding and word bounds work, groups are put back, empty matches step on.
TEST(RuleFileTest, RulesRewriteTheTextByItsCharacters) {
    struct ApplyCase {
        const char* what;
        std::string rules;  // UTF-8, as a file is
        std::string text;   // Windows-1251
        std::string made;
    };
    const std::vector<ApplyCase> cases = {
        {"a link", "\xEF\xBB\xBF# links\nhttps?://\thttp://\n", "a https://x b http://y",
         "a http://x b http://y"},
        {"Cyrillic case folding", "(?i)\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE\tW\n",  // слово
         "\xD1\xCB\xCE\xC2\xCE \xF1\xEB\xEE\xE2\xEE", "W W"},
        {"Cyrillic letters as letters", "\\pL+\t*\n", "\xDF\xE1\xEB\xEE\xEA\xEE, 12", "*, 12"},
        {"groups", "(\\d+) (\\d+)\t\\2-\\1\n", "10 20", "20-10"},
        {"rules in order", "a\tb\nb\tc\n", "ab", "cc"},
        {"empty matches step on", "x*\t-\n", "ab", "-a-b-"},
        {"a match longer than the first window is found whole", "\\pL+\t*\n",
         "1 " + std::string(5000, 'w') + " 2", "1 * 2"},
        {"a text without a match is read to its end", "z$\t!\n", std::string(3000, 'a') + "z",
         std::string(3000, 'a') + "!"},
        {"every byte of the code page goes through", ".\t\\0\n", std::string("\x98\x00\xFF", 3),
         std::string("\x98\x00\xFF", 3)},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        CDiffOptions options;
        options.rules = ParseRules(c.rules, error);
        ASSERT_NE(options.rules, nullptr) << error;
        CMappedText made;
        NormaliseText(c.text, options, made, true);
        EXPECT_EQ(made.text, c.made);
        ASSERT_EQ(made.cuts.size(), made.text.size() + 1);
        EXPECT_EQ(made.cuts.back(), c.text.size());
    }
}

// A rule that matches everywhere still gives sound scripts of both texts.
TEST(RuleFileTest, ARuleThatMatchesEveryLetterKeepsTheScriptSound) {
    InstallDiffAllocator();
    std::string error;
    CDiffOptions options;
    options.rules = ParseRules("\\pL\tx\n", error);
    ASSERT_NE(options.rules, nullptr) << error;
    const std::string oldText = "Some words, 12 of them.";
    const std::string newText = "Other text; 13 of those!";
    const CEditScript script = DiffScript(oldText, newText, options);
    EXPECT_EQ(CheckScript(oldText, newText, script), "");
    EXPECT_TRUE(script.HasMajorChange());  // the digits and the signs
    EXPECT_TRUE(EqualWhenNormalised("abc, 1", "xyz, 1", options));
}

// The search for moves weighs topics as the options compare them.
TEST(SetAsideMovesTest, SimilarityIsThatOfTheNormalisedTexts) {
    InstallDiffAllocator();
    auto oldHelp = ParseHelpDescription(
        "folder A\n  topic t Title\n    | ONE TWO THREE FOUR FIVE\nfolder B\n");
    auto newHelp = ParseHelpDescription(
        "folder A\nfolder B\n  topic t title\n    | one two three four five\n");
    for (const unsigned ignore : {unsigned{IGNORE_NONE}, unsigned{IGNORE_CASE}}) {
        CFolderDiff root;
        CompareHelp(oldHelp.get(), newHelp.get(), root, Ignoring(ignore));
        CMoves moves;
        DetectMoves(*oldHelp, *newHelp, root, moves, Ignoring(ignore));
        if (ignore == IGNORE_NONE) {
            EXPECT_TRUE(moves.GetTopicMoves().empty());  // too few bytes in common
        } else {
            ASSERT_EQ(moves.GetTopicMoves().size(), 1u);
            EXPECT_EQ(moves.GetTopicMoves()[0].GetSimilarityPercent(), 100);
        }
    }
}

// Replacements longer than what they replace, next to a change that is not
// set aside: the change is widened over whole replacements, never past the
// end of either text.
TEST(RuleFileTest, LongerReplacementsBesideAChangeKeepTheScriptSound) {
    InstallDiffAllocator();
    std::string error;
    CDiffOptions options;
    options.rules = ParseRules("https?://\tht~p://\n(\\d+)\t<\\1>\n", error);
    ASSERT_NE(options.rules, nullptr) << error;
    static constexpr char kText[] = "se\0see https://x 12 \x08\0d http: 13";
    const std::string text(kText, sizeof kText - 1);
    const std::string oldText = text.substr(0, 17);
    const std::string newText = text.substr(17);
    EXPECT_EQ(CheckScript(oldText, newText, DiffScript(oldText, newText, options)), "");
    EXPECT_EQ(CheckScript(newText, oldText, DiffScript(newText, oldText, options)), "");
}

}  // namespace
