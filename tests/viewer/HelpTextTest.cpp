// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "viewer/HelpText.h"

namespace {

// Checks how the bytes of a help file become displayed text. A table of break cases runs through
// one parameterised test that compares both the decoded text and the byte-to-character map; the
// plain tests then cover Windows-1251 letters, the distinctness of all 256 byte values, and
// labels, which keep their breaks unconverted.
struct BreakCase {
    const char* name;
    std::string bytes;
    QString text;
    // One entry per byte plus one for the end. In "a\r\nb" the "\r" maps to the break at 1, while
    // the "\n" already maps behind it, to 2, like "b".
    std::vector<int> positions;
};

// GoogleTest finds this by argument-dependent lookup, so failures show the case name.
void PrintTo(const BreakCase& c, std::ostream* out) {
    *out << c.name;
}

class LineBreaks : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, BecomeOneBreakEachAndMapEveryByte) {
    const BreakCase& c = GetParam();
    std::vector<int> positions;
    EXPECT_EQ(DecodeFieldText(c.bytes, &positions), c.text);
    EXPECT_EQ(positions, c.positions);
    // The map is optional and must not change the text.
    EXPECT_EQ(DecodeFieldText(c.bytes), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Decoding, LineBreaks,
    testing::Values(BreakCase{"Empty", "", "", {0}},
                    BreakCase{"CrLf", "a\r\nb", "a\nb", {0, 1, 2, 2, 3}},
                    BreakCase{"LoneCr", "a\rb", "a\nb", {0, 1, 2, 3}},
                    BreakCase{"LoneLf", "a\nb", "a\nb", {0, 1, 2, 3}},
                    BreakCase{"LfCr", "\n\r", "\n\n", {0, 1, 2}},
                    BreakCase{"CrCrLf", "\r\r\n", "\n\n", {0, 1, 2, 2}},
                    BreakCase{"CrLfTwice", "\r\n\r\n", "\n\n", {0, 1, 1, 2, 2}},
                    BreakCase{"TrailingCr", "x\r", "x\n", {0, 1, 2}}),
    [](const testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

TEST(DecodeFieldText, DecodesWindows1251) {
    EXPECT_EQ(DecodeFieldText("\xCF\xF0\xE8\xE2\xE5\xF2"), QString::fromUtf8("Привет"));
    EXPECT_EQ(DecodeFieldText("\xA8\xB8\xB9\x88"), QString::fromUtf8("Ёё№€"));
}

TEST(DecodeFieldText, EveryByteIsOneDistinctCharacter) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    const QString text = DecodeFieldText(all);
    ASSERT_EQ(text.size(), 256);  // "\r" and "\n" are not next to each other here
    std::set<char16_t> seen;
    for (int i = 0; i < 256; ++i) {
        // Both decode to "\n", so the second would fail as a duplicate.
        if (i != '\r' && i != '\n') {
            EXPECT_TRUE(seen.insert(text[i].unicode()).second) << "byte " << i;
        }
    }
    EXPECT_EQ(text[0x98], QChar(0x98));
    EXPECT_EQ(text[0], QChar(0x2400));  // a zero byte shows as the symbol for null
}

TEST(DecodeLabel, KeepsBreaksAsTheyAre) {
    EXPECT_EQ(DecodeLabel("a\r\n\xC0"), QString::fromUtf8("a\r\nА"));
    // The explicit length keeps the zero byte from ending the string.
    EXPECT_EQ(DecodeLabel(std::string_view("A\0x", 3)), QString::fromUtf8("A\u2400x"));
}

}  // namespace
