// SPDX-License-Identifier: GPL-3.0-or-later
// Describing a help file as text: the description reads back to the same tree.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "loading/HelpLoading.h"
#include "tests/iolib/RecordBytes.h"
#include "tests/support/TempFile.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

using namespace RecordBytes;

// Takes a help file's bytes to a tree, the tree to a description and that back to bytes, and
// expects the bytes it began with. Load and RoundTrip carry this path for hand-built records and
// for the example files. The random test starts from descriptions instead and compares the bytes
// of the first parse with those of the second. Two tests also fix the exact wording of a
// description.
std::unique_ptr<IOLib::Help> Load(const std::string& bytes) {
    std::string error;
    auto help = LoadHelp(reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<uint32_t>(bytes.size()), error);
    EXPECT_TRUE(help) << error;
    return help;
}

// The bytes of the file that the description of `bytes` writes.
std::string RoundTrip(const std::string& bytes) {
    return HelpToBytes(*ParseHelpDescription(DescribeHelp(*Load(bytes))));
}

TEST(HelpDescriber, WorkedExample) {
    EXPECT_EQ(DescribeHelp(*Load(WorkedExample())),
              "help=1\n"
              "root=0\n"
              "folder=5 Main\n"
              "  topic=7 1 Intro\n"
              "    | Hello\n");
}

TEST(HelpDescriber, EscapesWhatWouldNotReadBackOrBeSeen) {
    // The length 10 is given because the text ends in a zero byte, which a plain literal would
    // lose.
    const std::string bytes = Help(
        0, Folder(0, " \xCA\xEE\xF0\xE5\xED\xFC ", 1, EmptyFolder(4294967295u, "a\\b\tc"), 2,
                  Topic(0, "", "") + Topic(3, "key\x98", std::string("\r\n x\r\ry\n\x01\0", 10))));
    // Only a CR LF pair starts a new bar line. The text begins with one, hence the empty bar; on
    // the next line the first blank after the bar is the separator and the second belongs to the
    // text. Lone CR and LF stay on the line as escapes.
    EXPECT_EQ(DescribeHelp(*Load(bytes)),
              "help=0\n"
              "root=0 \\sКорень\\s\n"
              "folder=4294967295 a\\\\b\\tc\n"
              "topic\n"
              "topic=3 key\\x98\n"
              "  |\n"
              "  |  x\\r\\ry\\n\\x01\\x00\n");
}

struct TextCase {
    const char* what;
    std::string text;
};

TEST(HelpDescriber, TextsReadBackExactly) {
    const TextCase cases[] = {
        {"empty", ""},
        {"one break", "\r\n"},
        {"ends in a break", "a\r\n"},
        {"two breaks", "\r\n\r\n"},
        {"starts with blanks", "  a\r\n b"},
        {"lone breaks", "\r\ra\n\n\r"},
        {"every byte",
         [] {
             std::string all;
             // In ascending order LF and CR are not neighbours, so each must survive as a lone
             // break.
             for (unsigned b = 0; b < 256; ++b)
                 all += static_cast<char>(b);
             return all;
         }()},
        {"blank line at the end", "a\r\n "},
    };
    for (const TextCase& c : cases) {
        // The same bytes go through a folder name, a title and a text. Of these cases only the one
        // of 256 bytes is shortened by the cut at 200.
        const std::string bytes = Help(
            7, Folder(1, c.text.substr(0, 200), 0, "", 1, Topic(2, c.text.substr(0, 200), c.text)));
        EXPECT_EQ(RoundTrip(bytes), bytes) << c.what;
    }
}

TEST(HelpDescriber, ExamplesReadBack) {
    for (const char* name : {"old", "new"}) {
        const std::string bytes =
            TestSupport::ReadFileBytes(std::string(ORVDIFF_EXAMPLES_DIR) + "/" + name + ".zhp");
        EXPECT_EQ(RoundTrip(bytes), bytes) << name;
    }
}

TEST(HelpDescriber, EveryAcceptedDescriptionDescribesToTheSameTree) {
    // Random descriptions, line by line from the pieces the format is made of;
    // whatever parses must describe to text that parses to the same file.
    const char* const statements[] = {"folder",   "topic",           "|", "#", "",
                                      "folder=7", "topic=4294967295"};
    // Some pieces are there to be refused in a title or a text, such as the unknown escape \q and
    // the cut sequence \xC3.
    const char* const contents[] = {"x",  " ",    "Ёж",  "\\s", "\\x98", "\\r\\n", "\\\\",
                                    "\t", "\xC3", "\\q", "\r",  "|",     "#"};
    // A fixed seed gives the same descriptions in each run, so a failure can be repeated.
    std::mt19937 random(12345);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string description = random() % 4 ? "" : "help=3\nroot=1 \\sR\n";
        const int lines = int(random() % 12);
        for (int line = 0; line < lines; ++line) {
            description.append(random() % 7, ' ');
            description += statements[random() % std::size(statements)];
            if (random() % 3) {
                description += ' ';
                for (int n = int(random() % 5); n > 0; --n) {
                    description += contents[random() % std::size(contents)];
                }
            }
            description += random() % 8 ? "\n" : "\r\n";
        }
        std::unique_ptr<IOLib::Help> help;
        try {
            help = ParseHelpDescription(description);
        } catch (const std::runtime_error&) {
            // Only a runtime_error counts as a refusal; another exception fails the test.
            continue;
        }
        ++accepted;
        const std::string bytes = HelpToBytes(*help);
        ASSERT_EQ(HelpToBytes(*ParseHelpDescription(DescribeHelp(*help))), bytes) << description;
    }
    // The loop checks accepted descriptions only, so without this bound a parser that refused
    // everything would pass.
    EXPECT_GT(accepted, 2000) << "the pieces make too few valid descriptions to test anything";
}

}  // namespace
