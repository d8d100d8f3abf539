// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/WordTokens.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/RandomTexts.h"

namespace {

// The tokens of a text, each as "kind:bytes" (W word, B blanks, L line break,
// O other byte).
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    ForEachToken(text, [&](std::size_t start, std::size_t end, TokenKind kind) {
        const char* const kNames = "WBLO";
        tokens.push_back(std::string(1, kNames[static_cast<int>(kind)]) + ":" +
                         text.substr(start, end - start));
    });
    return tokens;
}

TEST(WordTokens, CutsTextsIntoWordsBlanksBreaksAndSingleBytes) {
    const struct {
        const char* why;
        std::string text;
        std::vector<std::string> tokens;
    } kCases[] = {
        {"Latin words and a blank", "ab cd", {"W:ab", "B: ", "W:cd"}},
        // "Ёлка ёж" in Windows-1251: Ё and ё are letters of the word.
        {"Russian with Yo",
         "\xA8\xEB\xEA\xE0 \xB8\xE6",
         {"W:\xA8\xEB\xEA\xE0", "B: ", "W:\xB8\xE6"}},
        // Ўў Її Єє Ґґ Іі Јј Љљ Њњ Ћћ Џџ Ђђ Ѓѓ Ќќ Ѕѕ: one word each pair, all letters.
        {"the other Cyrillic letters",
         "\xA1\xA2 \xAF\xBF \xAA\xBA \xA5\xB4 \xB2\xB3 \xA3\xBC \x8A\x9A \x8C\x9C \x8E\x9E "
         "\x8F\x9F "
         "\x80\x90 \x81\x83 \x8D\x9D \xBD\xBE",
         {"W:\xA1\xA2", "B: ", "W:\xAF\xBF", "B: ", "W:\xAA\xBA", "B: ", "W:\xA5\xB4", "B: ",
          "W:\xB2\xB3", "B: ", "W:\xA3\xBC", "B: ", "W:\x8A\x9A", "B: ", "W:\x8C\x9C", "B: ",
          "W:\x8E\x9E", "B: ", "W:\x8F\x9F", "B: ", "W:\x80\x90", "B: ", "W:\x81\x83", "B: ",
          "W:\x8D\x9D", "B: ", "W:\xBD\xBE"}},
        {"digits inside words", "mp3 2027\xE3", {"W:mp3", "B: ", "W:2027\xE3"}},
        {"punctuation next to words", "(a, b).", {"O:(", "W:a", "O:,", "B: ", "W:b", "O:)", "O:."}},
        // « and » (0xAB, 0xBB), the em dash (0x97) and No. (0xB9) are not letters.
        {"typographic signs", "\xABx\xBB\x97\xB9", {"O:\xAB", "W:x", "O:\xBB", "O:\x97", "O:\xB9"}},
        {"a run of blanks of every kind", "a \t\xA0 b", {"W:a", "B: \t\xA0 ", "W:b"}},
        {"each line break",
         "a\r\nb\rc\nd\n\r",
         {"W:a", "L:\r\n", "W:b", "L:\r", "W:c", "L:\n", "W:d", "L:\n", "L:\r"}},
        {"two CR LF are two breaks", "\r\n\r\n", {"L:\r\n", "L:\r\n"}},
        {"a zero byte", std::string("a\0b", 3), {"W:a", std::string("O:\0", 3), "W:b"}},
        {"the unassigned byte", "a\x98", {"W:a", "O:\x98"}},
        {"empty", "", {}},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.why;
        std::string back;
        for (const std::string& token : Tokens(c.text)) {
            back += token.substr(2);
        }
        EXPECT_EQ(back, c.text) << c.why;
    }
}

TEST(WordTokens, CountsWordsOnly) {
    EXPECT_EQ(CountWords(""), 0u);
    EXPECT_EQ(CountWords("  ,. \r\n"), 0u);
    EXPECT_EQ(CountWords("\xCF\xF0\xE8\xE2\xE5\xF2, world 2027!\r\nmp3"), 4u);
    // As many as the tokens that are words, on texts of every byte.
    std::mt19937 random(20261224);
    for (int round = 0; round < 500; ++round) {
        std::string text(random() % 64, ' ');
        for (char& c : text) {
            c = static_cast<char>(random() % 4 == 0 ? random() % 256 : "a \xE0.\n"[random() % 5]);
        }
        std::size_t words = 0;
        ForEachToken(text, [&](std::size_t, std::size_t, TokenKind kind) {
            words += kind == TokenKind::Word;
        });
        ASSERT_EQ(CountWords(text), words) << round;
    }
}

// The boundary of two bytes is where the tokens meet, so the tokens of a
// stretch cut at boundaries are the whole text's tokens there.
TEST(WordTokens, BoundariesAreWhereTokensMeet) {
    CRandomTexts texts(4);
    for (int round = 0; round < 200; ++round) {
        const std::string text = texts.Text(texts.Below(40));
        std::vector<bool> starts(text.size() + 1, false);
        ForEachToken(text,
                     [&](std::size_t start, std::size_t, TokenKind) { starts[start] = true; });
        starts[text.size()] = true;
        for (std::size_t at = 0; at <= text.size(); ++at) {
            ASSERT_EQ(IsTokenBoundary(text, at), starts[at]) << round << " at " << at;
        }
        const std::size_t cut = texts.Below(text.size() + 1);
        if (starts[cut]) {
            std::vector<std::string> whole = Tokens(text);
            std::vector<std::string> parts = Tokens(text.substr(0, cut));
            for (const std::string& token : Tokens(text.substr(cut))) {
                parts.push_back(token);
            }
            EXPECT_EQ(parts, whole) << round;
        }
    }
    // The cases where the two bytes alone decide.
    EXPECT_FALSE(IsTokenBoundary("\r\n", 1));
    EXPECT_TRUE(IsTokenBoundary("\n\r", 1));
    EXPECT_TRUE(IsTokenBoundary("\r\r", 1));
    EXPECT_TRUE(IsTokenBoundary("..", 1));
    EXPECT_FALSE(IsTokenBoundary("  ", 1));
    EXPECT_FALSE(IsTokenBoundary("a1", 1));
    EXPECT_TRUE(IsTokenBoundary("a ", 1));
}

}  // namespace
