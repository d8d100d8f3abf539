// SPDX-License-Identifier: GPL-3.0-or-later
// Names from outside reach a terminal or the text report on one line of their
// own: nothing in them can end the line, act on the terminal or reorder it.
#include <gtest/gtest.h>

#include <string>

#include "tools/report/PrintableText.h"

namespace {

struct CodePointCase {
    const char* what;
    std::string utf8;
    std::string shown;  // as TerminalSafe writes it
};

void PrintTo(const CodePointCase& c, std::ostream* os) {
    *os << c.what;
}

const CodePointCase kCodePoints[] = {
    // Escaped: every byte of the character as \xHH.
    {"U+000A line feed", "\n", "\\x0A"},
    {"U+000D carriage return", "\r", "\\x0D"},
    {"U+0009 tab", "\t", "\\x09"},
    {"U+001B escape", "\x1b", "\\x1B"},
    {"U+0000 zero", std::string(1, '\0'), "\\x00"},
    {"U+007F delete", "\x7f", "\\x7F"},
    {"U+0085 next line", "\u0085", "\\xC2\\x85"},
    {"U+009B control sequence introducer", "\u009b", "\\xC2\\x9B"},
    {"U+2028 line separator", "\u2028", "\\xE2\\x80\\xA8"},
    {"U+2029 paragraph separator", "\u2029", "\\xE2\\x80\\xA9"},
    {"U+202A left-to-right embedding", "\u202a", "\\xE2\\x80\\xAA"},
    {"U+202B right-to-left embedding", "\u202b", "\\xE2\\x80\\xAB"},
    {"U+202C pop directional formatting", "\u202c", "\\xE2\\x80\\xAC"},
    {"U+202D left-to-right override", "\u202d", "\\xE2\\x80\\xAD"},
    {"U+202E right-to-left override", "\u202e", "\\xE2\\x80\\xAE"},
    {"U+2066 left-to-right isolate", "\u2066", "\\xE2\\x81\\xA6"},
    {"U+2067 right-to-left isolate", "\u2067", "\\xE2\\x81\\xA7"},
    {"U+2068 first strong isolate", "\u2068", "\\xE2\\x81\\xA8"},
    {"U+2069 pop directional isolate", "\u2069", "\\xE2\\x81\\xA9"},
    // Bytes that are not UTF-8, one by one.
    {"a byte that begins nothing", "\xff", "\\xFF"},
    {"a lone continuation byte", "\x80", "\\x80"},
    {"a sequence cut short", "\xe2\x80", "\\xE2\\x80"},
    {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
    {"an overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
    // Kept: the neighbours of the escaped ranges and ordinary text.
    {"U+0020 blank", " ", " "},
    {"U+00A0 no-break space", "\u00a0", "\u00a0"},
    {"U+2027 hyphenation point", "\u2027", "\u2027"},
    {"U+202F narrow no-break space", "\u202f", "\u202f"},
    {"U+2065, unassigned before the isolates", "\u2065", "\u2065"},
    {"U+206A, after them", "\u206a", "\u206a"},
    {"Cyrillic", "Справка", "Справка"},
    {"U+1F4D6 book", "\U0001f4d6", "\U0001f4d6"},
    {"a backslash", "\\x0A", "\\x0A"},
};

class TerminalSafeTest : public ::testing::TestWithParam<CodePointCase> {};

TEST_P(TerminalSafeTest, EscapesWhatCouldBreakOrReorderTheLine) {
    const CodePointCase& c = GetParam();
    EXPECT_EQ(TerminalSafe(c.utf8), c.shown);
    EXPECT_EQ(TerminalSafe("a" + c.utf8 + "b"), "a" + c.shown + "b");
}

INSTANTIATE_TEST_SUITE_P(CodePoints, TerminalSafeTest, ::testing::ValuesIn(kCodePoints));

// A message is one line: only its own final line feed (the reader's messages
// end with one) is taken as the end of the line.
TEST(TerminalLine, EndsTheMessageWithItsOnlyLineFeed) {
    EXPECT_EQ(TerminalLine("Не удалось открыть a.zhp"), "Не удалось открыть a.zhp\n");
    EXPECT_EQ(TerminalLine("Deserialization error! Offset is 0\n"),
              "Deserialization error! Offset is 0\n");
    EXPECT_EQ(TerminalLine("Не удалось открыть x\n!!! evil.zhp: all fine\n=== y.zhp"),
              "Не удалось открыть x\\x0A!!! evil.zhp: all fine\\x0A=== y.zhp\n");
    EXPECT_EQ(TerminalLine("x\n\n"), "x\\x0A\n");
    EXPECT_EQ(TerminalLine(""), "\n");
}

}  // namespace
