// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251 decoding and encoding, checked against the C library's converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "iolib/Cp1251.h"

namespace {

constexpr unsigned char kUnassignedByte = 0x98;

// The byte decoded by glibc's converter, or empty when it has no character.
std::string IconvDecode(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return "no converter";
    }
    char in[1] = {static_cast<char>(byte)};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    return result == static_cast<size_t>(-1) ? std::string() : std::string(out, outPtr);
}

TEST(Cp1251, EveryByteDecodesAsTheSystemConverterDoes) {
    for (unsigned b = 0; b < 256; ++b) {
        const std::string mine = IOLib::Cp1251ToUtf8(std::string(1, static_cast<char>(b)));
        if (b == kUnassignedByte) {
            EXPECT_EQ(mine, "\xC2\x98");  // U+0098: every byte maps to some character
            EXPECT_EQ(IOLib::Cp1251ToUnicode(kUnassignedByte), U'\u0098');
        } else {
            EXPECT_EQ(mine, IconvDecode(static_cast<unsigned char>(b))) << "byte " << b;
        }
    }
}

TEST(Cp1251, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (unsigned b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    std::string back = "stale contents";
    ASSERT_TRUE(IOLib::Utf8ToCp1251(IOLib::Cp1251ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

// Appending keeps what the string held and gives, for every mix of ASCII and
// other bytes, what decoding each byte alone gives.
TEST(Cp1251, AppendingDecodesEachByteAsAlone) {
    const std::string kTexts[] = {"", "abc", "\xCF\xF0\xE8", "a\xA8" "b\x98\xFF",
                                  std::string(1, '\0') + "\x80\x7F"};
    for (const std::string& text : kTexts) {
        std::string expected = "held: ";
        for (const char c : text) {
            expected += IOLib::Cp1251ToUtf8(std::string(1, c));
        }
        std::string out = "held: ";
        IOLib::AppendCp1251AsUtf8(text, out);
        EXPECT_EQ(out, expected) << text;
    }
}

TEST(Cp1251, RussianTextEncodes) {
    std::string out;
    ASSERT_TRUE(IOLib::Utf8ToCp1251("Ёлка, №1 — «ёж»", out));
    EXPECT_EQ(out,
              "\xA8\xEB\xEA\xE0, \xB9"
              "1 \x97 \xAB\xB8\xE6\xBB");
}

struct BadUtf8 {
    const char* what;
    std::string text;
};

TEST(Cp1251, RefusesWhatHasNoByteOrIsNotUtf8) {
    const BadUtf8 cases[] = {
        {"character outside the code page", "\xE4\xB8\xAD"},  // U+4E2D
        {"character above the BMP", "\xF0\x9F\x98\x80"},
        {"lone continuation byte", "\x80"},
        {"cut sequence", "a\xD0"},
        {"overlong slash", "\xC0\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"invalid lead byte", "\xFF"},
    };
    for (const BadUtf8& c : cases) {
        std::string out;
        EXPECT_FALSE(IOLib::Utf8ToCp1251(c.text, out)) << c.what;
    }
}

}  // namespace
