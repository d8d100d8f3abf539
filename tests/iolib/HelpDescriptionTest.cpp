// SPDX-License-Identifier: GPL-3.0-or-later
// The readable description of a help file: what each construct writes, and the
// line reported for each mistake.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/iolib/RecordBytes.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

using namespace RecordBytes;

// Parses descriptions and compares the bytes they write with records put together by hand, so the
// parser is judged against the file layout and not against the describer. Bytes is the path from
// description to file; RootWith and OneTopic build the expected side under a nameless root of
// number 0. Valid descriptions form one parameterised table, refused ones a loop that checks the
// line number and a word of the message. Separate tests cover the parent pointers, which a
// comparison of bytes would not show, and the nesting limit.
std::string Bytes(std::string_view description) {
    return HelpToBytes(*ParseHelpDescription(description));
}

TEST(HelpDescription, WorkedExample) {
    EXPECT_EQ(Bytes("help=1\n"
                    "folder=5 Main\n"
                    "  topic=7 1 Intro\n"
                    "    | Hello\n"),
              WorkedExample());
}

TEST(HelpDescription, TreeHasParentLinks) {
    // Indents 0, 2 and 4 nest a, b and t; the last line is back at indent 0, so topic r belongs to
    // the root and not to a.
    auto help = ParseHelpDescription("folder a\n  folder b\n    topic t\ntopic r\n");
    const IOLib::HelpFolder& root = help->root;
    const IOLib::HelpFolder* a = root.subfolders.GetAt(0);
    const IOLib::HelpFolder* b = a->subfolders.GetAt(0);
    EXPECT_EQ(root.parent, nullptr);
    EXPECT_EQ(a->parent, &root);
    EXPECT_EQ(b->parent, a);
    EXPECT_EQ(b->topics.GetAt(0)->parent, b);
    EXPECT_EQ(root.topics.GetAt(0)->parent, &root);
}

struct ValidCase {
    const char* what;
    std::string description;
    std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ValidCase. Without it a failure would show the raw bytes of the struct and not the name of the
// case.
void PrintTo(const ValidCase& c, std::ostream* os) {
    *os << c.what;
}

class HelpDescriptionValid : public testing::TestWithParam<ValidCase> {};

TEST_P(HelpDescriptionValid, WritesTheExpectedBytes) {
    EXPECT_EQ(Bytes(GetParam().description), GetParam().bytes);
}

// The counts are written as given and not worked out from the records, so a caller must keep them
// in step: two folder records joined in `folders` need a folderCount of 2.
std::string RootWith(uint32_t folderCount, const std::string& folders, uint32_t topicCount,
                     const std::string& topics) {
    return Help(0, Folder(0, "", folderCount, folders, topicCount, topics));
}

std::string OneTopic(std::string_view title, std::string_view text) {
    return RootWith(0, "", 1, Topic(0, title, text));
}

// A line's parent is the nearest earlier folder line indented less. In the case with x at 0, y at
// 4, topic u at 2 and topic t at 5, t passes over u, which is no folder, and goes to y because 4 <
// 5, although u had already gone back to x. In the expected records subfolders stand before
// topics, whatever the order of the lines.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpDescriptionValid,
    testing::Values(
        ValidCase{"empty description", "", Help(0, EmptyFolder(0, ""))},
        ValidCase{"comments and blank lines only", "# x\n\n   \n  # y\n\t\n",
                  Help(0, EmptyFolder(0, ""))},
        ValidCase{"root number and name", "help=4294967295\nroot=3 Top\n",
                  Help(4294967295u, EmptyFolder(3, "Top"))},
        ValidCase{"root alone", "root\nfolder a\n", RootWith(1, EmptyFolder(0, "a"), 0, "")},
        ValidCase{"a dedent closes folders",
                  "folder a\n"
                  "  folder b\n"
                  "    topic in-b\n"
                  "  topic in-a\n"
                  "topic in-root\n"
                  "folder c\n",
                  RootWith(2,
                           Folder(0, "a", 1, Folder(0, "b", 0, "", 1, Topic(0, "in-b", "")), 1,
                                  Topic(0, "in-a", "")) +
                               EmptyFolder(0, "c"),
                           1, Topic(0, "in-root", ""))},
        ValidCase{"a dedent between two depths goes to the nearest shallower folder",
                  "folder a\n"
                  "    folder b\n"
                  "  topic t\n",
                  RootWith(1, Folder(0, "a", 1, EmptyFolder(0, "b"), 1, Topic(0, "t", "")), 0, "")},
        ValidCase{"a topic goes to the nearest earlier folder line indented less, even past "
                  "a shallower topic",
                  "folder x\n"
                  "    folder y\n"
                  "  topic u\n"
                  "     topic t\n",
                  RootWith(1,
                           Folder(0, "x", 1, Folder(0, "y", 0, "", 1, Topic(0, "t", "")), 1,
                                  Topic(0, "u", "")),
                           0, "")},
        ValidCase{
            "lines deeper than a topic belong to the topic's folder",
            "folder a\n  topic t\n    topic u\n",
            RootWith(1, Folder(0, "a", 0, "", 2, Topic(0, "t", "") + Topic(0, "u", "")), 0, "")},
        ValidCase{"text lines join with CR LF, no break after the last",
                  "topic t\n  | one\n  |\n  |  two\n", OneTopic("t", "one\r\n\r\n two")},
        ValidCase{"text line without the blank after the bar", "topic t\n  |x\n",
                  OneTopic("t", "x")},
        ValidCase{"comments and blanks between text lines are skipped",
                  "topic t\n  | a\n\n  # note\n  | b\n", OneTopic("t", "a\r\nb")},
        ValidCase{"title verbatim after one blank", "topic  x \n", OneTopic(" x ", "")},
        ValidCase{"keyword alone", "topic\nfolder\n",
                  RootWith(1, EmptyFolder(0, ""), 1, Topic(0, "", ""))},
        ValidCase{"numbers", "folder=12 f\n  topic=0 t\n",
                  RootWith(1, Folder(12, "f", 0, "", 1, Topic(0, "t", "")), 0, "")},
        ValidCase{"escapes", "topic \\\\\\s\\t\\r\\n\\x41\\xfF\\x98\n",
                  OneTopic("\\ \t\r\nA\xFF\x98", "")},
        ValidCase{"Russian text becomes Windows-1251", "topic Ёж\n  | «Привет»\n",
                  OneTopic("\xA8\xE6", "\xAB\xCF\xF0\xE8\xE2\xE5\xF2\xBB")},
        ValidCase{"CR LF line ends", "topic t\r\n  | a\r\n  | b\r\n", OneTopic("t", "a\r\nb")},
        ValidCase{"a long title takes the long form", "topic " + std::string(300, 'x') + "\n",
                  OneTopic(std::string(300, 'x'), "")},
        ValidCase{"no line feed at the end", "topic t\n  | a", OneTopic("t", "a")}),
    [](const testing::TestParamInfo<ValidCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the index
        // serves and not the wording in `what`. A row put in the middle renumbers those after it.
        return "case" + std::to_string(info.index);
    });

struct ErrorCase {
    std::string description;
    int line;
    std::string part;  // a word the message must hold
};

TEST(HelpDescription, MistakesNameTheirLine) {
    // Several rows sit right at a limit: 4294967296 is one more than 32 bits hold, and a name of
    // 65536 bytes is one too long. In the last row each text line fits alone, but 40000 + 2 +
    // 40000 bytes with the CR LF do not, and the line that passes the limit is the one reported.
    const ErrorCase cases[] = {
        {"folder a\n\ttopic t\n", 2, "tab"},
        {"folder a\n  \t topic t\n", 2, "tab"},
        {"chapter a\n", 1, "expected"},
        {"topics a\n", 1, "expected"},
        {"topic=\n", 1, "number"},
        {"topic=x t\n", 1, "number"},
        {"topic=4294967296 t\n", 1, "number"},
        {"topic=-1 t\n", 1, "number"},
        {"topic=7x t\n", 1, "blank"},
        {"topic\tt\n", 1, "blank"},
        {"| text\n", 1, "follow"},
        {"folder f\n  | text\n", 2, "follow"},
        {"topic t\n  | a\nfolder f\n  | b\n", 4, "follow"},
        {"  topic t\n  | text\n", 2, "deeper"},
        {"folder f\nhelp=1\n", 2, "help"},
        {"help=1\nhelp=2\n", 2, "help"},
        {"root\nhelp=2\n", 2, "help"},
        {"help 3\n", 1, "number"},
        {"topic t\nroot=1 r\n", 2, "root"},
        {"root a\nroot b\n", 2, "root"},
        {"  root a\n", 1, "indented"},
        {"topic a\\qb\n", 1, "escape"},
        {"topic \\x4\n", 1, "hexadecimal"},
        {"topic \\xG1\n", 1, "hexadecimal"},
        {"topic a\\\n", 1, "end of the line"},
        {"topic t\n  | 中\n", 2, "Windows-1251"},
        {"topic t\n  | \xC3\n", 2, "UTF-8"},
        {"\n\nfolder " + std::string(65536, 'n') + "\n", 3, "65535"},
        {"topic t\n" + std::string("  | ") + std::string(40000, 'a') + "\n  | " +
             std::string(40000, 'b') + "\n",
         3, "65535"},
    };
    for (const ErrorCase& c : cases) {
        try {
            ParseHelpDescription(c.description);
            ADD_FAILURE() << "accepted: " << c.description.substr(0, 60);
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            const std::string prefix = "line " + std::to_string(c.line) + ": ";
            EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
            EXPECT_NE(message.find(c.part), std::string::npos) << message;
        }
    }
}

TEST(HelpDescription, NestingDeeperThanTheReaderAcceptsIsRefused) {
    std::string deepest;
    std::string tooDeep;
    // The loop includes kMaxDepth itself, so `tooDeep` gets one line more than `deepest`. Each
    // line is indented one blank further and so nests in the one before.
    for (unsigned i = 0; i <= IOLib::HelpFolder::kMaxDepth; ++i) {
        const std::string line = std::string(i, ' ') + "folder\n";
        if (i < IOLib::HelpFolder::kMaxDepth) {
            deepest += line;
        }
        tooDeep += line;
    }
    EXPECT_NO_THROW(ParseHelpDescription(deepest));
    try {
        ParseHelpDescription(tooDeep);
        ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("line 1001: ", 0), 0u) << e.what();
    }
}

}  // namespace
