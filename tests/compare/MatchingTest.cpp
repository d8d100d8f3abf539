// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compare/Matching.h"
#include "tests/compare/RecordDump.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

struct MatchCase {
    const char* name;
    const char* oldFile;  // descriptions of the two help files
    const char* newFile;
    bool differs;      // what CompareHelp returns
    const char* dump;  // the comparison as DumpRecord writes it
};

// clang-format off
const MatchCase kMatchCases[] = {
    {"IdenticalFilesListEverythingAsSameWithoutRecords",
     "folder A\n  folder B\n    topic b1 Beta\n      | text\n  topic a1 Alpha\ntopic r1 Root\n  | body\n",
     "folder A\n  folder B\n    topic b1 Beta\n      | text\n  topic a1 Alpha\ntopic r1 Root\n  | body\n",
     false,
     "= A/\n"
     "= r1 Root\n"},

    {"ReorderedChildrenAreSameInTheNewOrder",
     "folder A\nfolder B\ntopic x\ntopic y\n",
     "folder B\nfolder A\ntopic y\ntopic x\n",
     false,
     "= B/\n= A/\n= y\n= x\n"},

    {"RenamedFolderIsRemovedAndAddedWithoutLookingInside",
     "folder Old\n  topic t\n    | same\n",
     "folder New\n  topic t\n    | other\n",
     true,
     "- Old/\n+ New/\n"},

    {"ZeroBytesCountInKeys",
     "folder A\\x00x\ntopic k\\x00a\n",
     "folder A\\x00y\ntopic k\\x00b\n",
     true,
     "- A\\0x/\n+ A\\0y/\n- k\\0a\n+ k\\0b\n"},

    {"ADifferenceAfterAZeroByteIsAChange",
     "topic t\n  | same\\x00old\n",
     "topic t\n  | same\\x00new\n",
     true,
     "~ t\n"
     "  title t\n"
     "  text same\\0[-old-]{+new+}\n"},

    {"FolderKeyIsTheWholeName",
     "folder A B\n",
     "folder A C\n",
     true,
     "- A B/\n+ A C/\n"},

    {"MovedTopicIsRemovedFromOneFolderAndAddedToAnother",
     "folder A\n  topic t move\nfolder B\n  topic u\n",
     "folder A\nfolder B\n  topic u\n  topic t move\n",
     true,
     "~ A/\n"
     "  - t move\n"
     "~ B/\n"
     "  = u\n"
     "  + t move\n"},

    {"ChangedFirstWordIsAnotherTopic",
     "topic Intro old\n",
     "topic Start old\n",
     true,
     "- Intro old\n+ Start old\n"},

    {"KeysAreCaseSensitive",
     "topic Key\nfolder Dir\n",
     "topic key\nfolder dir\n",
     true,
     "- Dir/\n+ dir/\n- Key\n+ key\n"},

    {"TitleChangedAfterTheFirstBlankKeepsTheKey",
     "topic Intro old\n  | body\n",
     "topic Intro new\n  | body\n",
     true,
     "~ Intro old\n"
     "  title Intro [-old-]{+new+}\n"
     "  text body\n"},

    {"OnlyTheBlankSeparatesTheKey",
     "topic a\\tb old\n",
     "topic a\\tb new\n",
     true,
     "~ a\tb old\n"
     "  title a\tb [-old-]{+new+}\n"
     "  text \n"},

    {"TitleStartingWithABlankHasTheEmptyKey",
     "topic\n",
     "topic  lead\n",
     true,
     "~ \n"
     "  title {+ lead+}\n"
     "  text \n"},

    {"ChangeDeepInTheTreeChangesEveryFolderOnItsPath",
     "folder L1\n  folder S\n    topic s\n  folder L2\n    folder L3\n      topic deep\n        | abc\n",
     "folder L1\n  folder S\n    topic s\n  folder L2\n    folder L3\n      topic deep\n        | aXc\n",
     true,
     "~ L1/\n"
     "  = S/\n"
     "  ~ L2/\n"
     "    ~ L3/\n"
     "      ~ deep\n"
     "        title deep\n"
     "        text a[-b-]{+X+}c\n"},

    // Children of a repeated key pair in their order, the k-th old one with
    // the k-th new one; the old ones left over are removed, the new ones added.
    {"RepeatedKeysPairInTheirOrderAndTheOldLeftOverAreRemoved",
     "folder D\n  topic x\nfolder D\n  topic y\ntopic dup 1\n  | a\ntopic dup 2\n  | b\n",
     "folder D\n  topic y\ntopic dup 2\n  | b\n",
     true,
     "- D/\n"
     "~ D/\n"
     "  - x\n"
     "  + y\n"
     "- dup 2\n"
     "~ dup 1\n"
     "  title dup [-1-]{+2+}\n"
     "  text [-a-]{+b+}\n"},

    {"RepeatedOldKeysAreAllRemovedWhenNoneIsPaired",
     "topic dup one\ntopic dup two\n",
     "",
     true,
     "- dup one\n- dup two\n"},

    {"RepeatedNewKeysPairTheFirstAndAddTheLater",
     "topic k one\n",
     "topic k one\ntopic k two\ntopic n a\ntopic n b\n",
     true,
     "= k one\n+ k two\n+ n a\n+ n b\n"},

    {"ACopyWithRepeatedKeysIsTheSameFile",
     "folder D\n  topic t a\n    | 1\n  topic t b\n    | 2\nfolder D\n  folder E\n"
     "topic k one\n  | x\ntopic k two\n  | y\ntopic k three\n",
     "folder D\n  topic t a\n    | 1\n  topic t b\n    | 2\nfolder D\n  folder E\n"
     "topic k one\n  | x\ntopic k two\n  | y\ntopic k three\n",
     false,
     "= D/\n= D/\n= k one\n= k two\n= k three\n"},

    {"AChildInsertedBeforeOthersOfItsKeyShiftsThePairs",
     "topic k 1\ntopic k 2\n",
     "topic k 0\ntopic k 1\ntopic k 2\n",
     true,
     "+ k 2\n"
     "~ k 1\n"
     "  title k [-1-]{+0+}\n"
     "  text \n"
     "~ k 2\n"
     "  title k [-2-]{+1+}\n"
     "  text \n"},

    {"TextEmptyOnOneSideIsAChange",
     "topic t\ntopic u\n  | old text\n",
     "topic t\n  | new text\ntopic u\n",
     true,
     "~ t\n"
     "  title t\n"
     "  text {+new text+}\n"
     "~ u\n"
     "  title u\n"
     "  text [-old text-]\n"},

    {"FieldsEmptyOnBothSidesAreUnchanged",
     "topic\n",
     "topic\n",
     false,
     "= \n"},

    {"NumbersAreNotCompared",
     "root=1 R\nfolder=2 F\n  topic=3 t\n",
     "root=7 R\nfolder=8 F\n  topic=9 t\n",
     false,
     "= F/\n"},

    {"EmptyOldFolderAddsEveryChildInTheNewFileOrder",
     "folder A\n",
     "folder A\n  folder z\n  folder z\n  topic k two\n  topic b\n  topic k one\n",
     true,
     "~ A/\n"
     "  + z/\n  + z/\n  + k two\n  + b\n  + k one\n"},

    {"EmptyNewFolderRemovesEveryChildInTheOldFileOrder",
     "folder A\n  folder z\n  folder z\n  topic k two\n  topic b\n  topic k one\n",
     "folder A\n",
     true,
     "~ A/\n"
     "  - z/\n  - z/\n  - k two\n  - b\n  - k one\n"},

    {"ChildrenOfOneKeyPairInOrderAndTheRestAreListed",
     "topic\ntopic\n  | last\ntopic k 1\ntopic k 2\ntopic k 3\n",
     "topic\n  | last\ntopic k 1\ntopic k 2\n",
     true,
     "- \n"
     "- k 3\n"
     "= k 1\n"
     "= k 2\n"
     "~ \n"
     "  title \n"
     "  text {+last+}\n"},

    {"RemovedChildrenFollowTheOldFileOrder",
     "folder f9\nfolder f1\nfolder f5\ntopic z\ntopic m\ntopic keep\ntopic a\ntopic q\ntopic c\n",
     "topic keep\n",
     true,
     "- f9/\n- f1/\n- f5/\n- z\n- m\n- a\n- q\n- c\n= keep\n"},

    {"EveryStateInOneFolderInTreeOrder",
     "folder gone\nfolder same\nfolder changed\n  topic c\n    | 1\n"
     "topic gone\ntopic same\ntopic changed\n  | x\n",
     "topic added\ntopic changed\n  | y\ntopic same\nfolder changed\n  topic c\n    | 2\n"
     "folder added\nfolder same\n",
     true,
     "- gone/\n= same/\n+ added/\n~ changed/\n"
     "  ~ c\n"
     "    title c\n"
     "    text [-1-]{+2+}\n"
     "- gone\n= same\n+ added\n"
     "~ changed\n"
     "  title changed\n"
     "  text [-x-]{+y+}\n"},
};
// clang-format on

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class MatchingTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchingTest, FillsEveryListAndTellsWhetherTheFilesDiffer) {
    const MatchCase& c = GetParam();
    std::unique_ptr<IOLib::Help> oldHelp = ParseHelpDescription(c.oldFile);
    std::unique_ptr<IOLib::Help> newHelp = ParseHelpDescription(c.newFile);
    CFolderDiff root;
    EXPECT_EQ(CompareHelp(oldHelp.get(), newHelp.get(), root), c.differs);
    EXPECT_EQ(root.m_group, &oldHelp->root);
    EXPECT_EQ(DumpRecord(root, *oldHelp, *newHelp), c.dump);
}

INSTANTIATE_TEST_SUITE_P(Files, MatchingTest, ::testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A difference after a zero byte is a difference: the states are decided by
// every byte, and no merged text is made to decide them.
TEST(CompareHelpTest, ADifferenceAfterAZeroByteChangesTheTopic) {
    auto oldHelp = ParseHelpDescription("topic t\n  | same\\x00old\ntopic u\\x00\n  | x\n");
    auto newHelp = ParseHelpDescription("topic t\n  | same\\x00new\ntopic u\\x00\n  | x\n");
    CFolderDiff root;
    EXPECT_TRUE(CompareHelp(oldHelp.get(), newHelp.get(), root));
    ASSERT_EQ(root.m_changedElements.size(), 1u);
    EXPECT_EQ(root.m_changedElements[0].m_element, oldHelp->root.topics.GetAt(0));
    EXPECT_EQ(root.m_changedElements[0].m_newElement, newHelp->root.topics.GetAt(0));
    EXPECT_FALSE(root.m_changedElements[0].HasScripts());
    ASSERT_EQ(root.m_sameElements.size(), 1u);  // equal to the last byte, zero bytes and all
    EXPECT_EQ(root.m_sameElements[0], newHelp->root.topics.GetAt(1));
}

TEST(CompareHelpTest, EmptiesAnEarlierResultBeforeFilling) {
    auto a = ParseHelpDescription("folder A\n  topic t\n    | 1\ntopic x\n");
    auto b = ParseHelpDescription("folder A\n  topic t\n    | 2\ntopic y\nfolder B\n");
    CFolderDiff root;
    ASSERT_TRUE(CompareHelp(a.get(), b.get(), root));
    EXPECT_FALSE(CompareHelp(b.get(), b.get(), root));
    EXPECT_EQ(DumpRecord(root, *b, *b), "= A/\n= B/\n= y\n");
}

// Folders nested as deep as the reader allows compare without exhausting the
// stack, and the records of the whole path are kept.
TEST(CompareHelpTest, ComparesFoldersNestedAsDeepAsTheReaderAllows) {
    const unsigned depth = IOLib::HelpFolder::kMaxDepth;
    auto describe = [depth](const char* text) {
        std::string d;
        for (unsigned level = 0; level < depth; ++level) {
            d += std::string(level, ' ') + "folder f\n";
        }
        d += std::string(depth, ' ') + "topic t\n" + std::string(depth + 1, ' ') + "| " + text +
             "\n";
        return d;
    };
    auto oldHelp = ParseHelpDescription(describe("old"));
    auto newHelp = ParseHelpDescription(describe("new"));
    CFolderDiff root;
    ASSERT_TRUE(CompareHelp(oldHelp.get(), newHelp.get(), root));

    const CFolderDiff* record = &root;
    for (unsigned level = 0; level < depth; ++level) {
        ASSERT_EQ(record->m_changedGroups.size(), 1u) << "level " << level;
        record = &record->m_changedGroups.front();
    }
    ASSERT_EQ(record->m_changedElements.size(), 1u);
    EXPECT_EQ(DumpRegions(record->m_changedElements.front().GetScript(TOPIC_FIELD_TEXT, {})),
              "[-old-]{+new+}");
}

void Fill(IOLib::Topic& topic, const std::string& title, const std::string& text) {
    topic.title.Assign(title);
    topic.text.Assign(text);
}

struct TopicCase {
    const char* name;
    std::string oldTitle, oldText, newTitle, newText;
    bool differs;
    const char* title;  // merged title and text
    const char* text;
};

const TopicCase kTopicCases[] = {
    {"Equal", "T a", "body", "T a", "body", false, "T a", "body"},
    {"AllEmpty", "", "", "", "", false, "", ""},
    {"TextChanged", "T", "abc", "T", "aXc", true, "T", "a[-b-]{+X+}c"},
    {"TitleChanged", "T a", "x", "T b", "x", true, "T [-a-]{+b+}", "x"},
    {"TitleInserted", "", "x", "T", "x", true, "{+T+}", "x"},
    {"TextDeleted", "T", "x", "T", "", true, "T", "[-x-]"},
    {"LineBreakInserted", "T", "ab", "T", "a\r\nb", true, "T", "a{+\\r\\n+}b"},
};

void PrintTo(const TopicCase& c, std::ostream* os) {
    *os << c.name;
}

class CompareTopicTest : public ::testing::TestWithParam<TopicCase> {};

TEST_P(CompareTopicTest, FillsBothRegionListsAndTellsWhetherTheyDiffer) {
    const TopicCase& c = GetParam();
    IOLib::Topic oldTopic;
    IOLib::Topic newTopic;
    Fill(oldTopic, c.oldTitle, c.oldText);
    Fill(newTopic, c.newTitle, c.newText);
    CTopicDiff diff;
    EXPECT_EQ(CompareTopic(&oldTopic, &newTopic, diff), c.differs);
    EXPECT_EQ(diff.m_element, &oldTopic);
    EXPECT_EQ(diff.m_newElement, &newTopic);
    EXPECT_FALSE(diff.HasScripts());  // made when first asked for
    EXPECT_EQ(DumpRegions(diff.GetScript(TOPIC_FIELD_TITLE, {})), c.title);
    EXPECT_EQ(DumpRegions(diff.GetScript(TOPIC_FIELD_TEXT, {})), c.text);
    EXPECT_TRUE(diff.HasScripts());
}

INSTANTIATE_TEST_SUITE_P(Pairs, CompareTopicTest, ::testing::ValuesIn(kTopicCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GetFirstWordTest, TakesTheTitleUpToItsFirstBlank) {
    const struct {
        std::string title;
        std::string word;
    } cases[] = {
        {"Intro to it", "Intro"},  // first of several words
        {"Intro", "Intro"},        // no blank: the whole title
        {" lead", ""},             // leading blank: empty
        {"a  b", "a"},             // runs of blanks
        {"a\tb c", "a\tb"},        // a tab is no separator
        {"", ""},
        {std::string("a\0b c", 5), std::string("a\0b", 3)},  // every byte counts
    };
    for (const auto& c : cases) {
        IOLib::String s;
        s.Assign(c.title);
        EXPECT_EQ(GetFirstWord(s), c.word) << "title \"" << c.title << "\"";
    }
    EXPECT_EQ(GetFirstWord(IOLib::String()), "");  // never read or assigned
}

}  // namespace
