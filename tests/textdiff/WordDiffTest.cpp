// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/WordDiff.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Lcs.h"
#include "tests/support/RandomTexts.h"
#include "tests/textdiff/MarkedScript.h"
#include "tests/textdiff/ScriptChecks.h"
#include "textdiff/CharDiff.h"
#include "textdiff/TextDiff.h"
#include "textdiff/WordTokens.h"
#include "xdiff/xdiff.h"

namespace {

class WordDiffTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDiffAllocator(); }
    void TearDown() override { InstallDiffAllocator(); }
};

std::vector<std::string_view> TokensOf(std::string_view text) {
    std::vector<std::string_view> tokens;
    ForEachToken(text, [&](std::size_t start, std::size_t end, TokenKind) {
        tokens.push_back(text.substr(start, end - start));
    });
    return tokens;
}

// Deleted plus inserted tokens of a script whose runs are whole tokens.
long TokenDistance(const CEditScript& script) {
    long distance = 0;
    for (const CEditRun& run : script.Runs()) {
        if (run.IsChange()) {
            distance += static_cast<long>(TokensOf(script.Text(run)).size());
        }
    }
    return distance;
}

long MinimalTokenDistance(std::string_view oldText, std::string_view newText) {
    const auto oldTokens = TokensOf(oldText);
    const auto newTokens = TokensOf(newText);
    return static_cast<long>(oldTokens.size() + newTokens.size()) -
           2 * LcsLength(oldTokens, newTokens);
}

// Cases whose minimal token script is the only one, so the table does not
// depend on the engine's choice among equally short scripts.
TEST_F(WordDiffTest, ChangesWholeTokens) {
    const struct {
        const char* why;
        std::string oldText;
        std::string newText;
        std::string marked;
    } kCases[] = {
        {"a word replaced", "the cat sat", "the dog sat", "the [-cat-]{+dog+} sat"},
        {"one letter makes the word change", "a colour b", "a color b", "a [-colour-]{+color+} b"},
        // "мир" / "мор" and "ёлка" / "елка" in Windows-1251.
        {"a Russian word", "\xEC\xE8\xF0 x", "\xEC\xEE\xF0 x",
         "[-\xEC\xE8\xF0-]{+\xEC\xEE\xF0+} x"},
        {"Yo is a letter of its word", "\xB8\xEB\xEA\xE0.", "\xE5\xEB\xEA\xE0.",
         "[-\xB8\xEB\xEA\xE0-]{+\xE5\xEB\xEA\xE0+}."},
        {"digits belong to their word", "mp3 file", "mp4 file", "[-mp3-]{+mp4+} file"},
        {"punctuation is a token of its own", "yes, no", "yes; no", "yes[-,-]{+;+} no"},
        {"a run of blanks is one token", "a  b", "a b", "a[-  -]{+ +}b"},
        {"the kinds of line break differ", "a\r\nb", "a\nb", "a[-\r\n-]{+\n+}b"},
        {"a lone CR against CR LF", "a\rb", "a\r\nb", "a[-\r-]{+\r\n+}b"},
        {"a zero byte is not a line feed", std::string("a\0b", 3), "a\nb",
         std::string("a[-\0-]{+\n+}b", 12)},
        {"a zero byte against nothing", std::string("a\0", 2), "a", std::string("a[-\0-]", 6)},
        {"a shared start inside a word is not kept", "abcd", "abce", "[-abcd-]{+abce+}"},
        {"a shared end inside a word is not kept", "xabc", "yabc", "[-xabc-]{+yabc+}"},
        {"the old text is the start of a word", "ab", "abc def", "[-ab-]{+abc def+}"},
        {"words cut off at the end", "ab cd", "ab", "ab[- cd-]"},
        {"empty old text", "", "a b", "{+a b+}"},
        {"empty new text", "a b", "", "[-a b-]"},
        {"equal texts", "same text", "same text", "same text"},
    };
    for (const auto& c : kCases) {
        const CEditScript script = DiffWordTokens(c.oldText, c.newText);
        EXPECT_EQ(CheckScript(c.oldText, c.newText, script), "") << c.why;
        EXPECT_EQ(Marked(script), c.marked) << c.why;
    }
}

// Random texts of every byte value, Cyrillic words and every line break,
// edited anywhere (also inside words) or unrelated: the token script is sound,
// made of whole tokens and minimal in tokens; the shown word script is sound
// and made of whole tokens too; the options pick the granularity, and
// characters stay as they were.
TEST_F(WordDiffTest, RandomTextsGiveWholeTokensBothWays) {
    CRandomTexts texts(20);
    for (int round = 0; round < 400; ++round) {
        const std::string oldText = texts.Text(texts.Below(60));
        const std::string newText =
            round % 5 == 0 ? texts.Text(texts.Below(60)) : texts.Edited(oldText, 1 + round % 7);
        const CEditScript tokens = DiffWordTokens(oldText, newText);
        ASSERT_EQ(CheckScript(oldText, newText, tokens), "") << round;
        ASSERT_EQ(CheckTokenEdges(tokens), "") << round;
        EXPECT_EQ(TokenDistance(tokens), MinimalTokenDistance(oldText, newText)) << round;

        const CEditScript words = DiffWords(oldText, newText);
        ASSERT_EQ(CheckScript(oldText, newText, words), "") << round;
        ASSERT_EQ(CheckTokenEdges(words), "") << round;
        CDiffOptions options;
        options.granularity = DiffGranularity::Word;
        EXPECT_EQ(DiffScript(oldText, newText, options), words) << round;
        EXPECT_EQ(DiffScript(oldText, newText, CDiffOptions{}), DiffCharacters(oldText, newText))
            << round;
    }
}

// Long texts that differ in one letter in the middle of a word: only that word
// changes, however far the shared start and end reach.
TEST_F(WordDiffTest, LongSharedStartAndEndStopAtTheWord) {
    CRandomTexts texts(3);
    std::string head = texts.Text(20000) + " ";
    const std::string tail = " " + texts.Text(20000);
    const std::string oldText = head + "wordy" + tail;
    const std::string newText = head + "wormy" + tail;
    const CEditScript script = DiffWordTokens(oldText, newText);
    ASSERT_EQ(CheckScript(oldText, newText, script), "");
    ASSERT_EQ(script.Runs().size(), 4u);
    EXPECT_EQ(script.Text(script.Runs()[1]), "wordy");
    EXPECT_EQ(script.Text(script.Runs()[2]), "wormy");
}

// Two sentences that share only small words, blanks and the full stop read as
// one sentence replaced by another.
TEST_F(WordDiffTest, RewrittenSentenceIsOneReplacement) {
    // "Перевод с английского языка на русский." / "Прочитать здесь можно на русском."
    const std::string oldText =
        "\xCF\xE5\xF0\xE5\xE2\xEE\xE4 \xF1 \xE0\xED\xE3\xEB\xE8\xE9\xF1\xEA\xEE\xE3\xEE "
        "\xFF\xE7\xFB\xEA\xE0 \xED\xE0 \xF0\xF3\xF1\xF1\xEA\xE8\xE9.";
    const std::string newText =
        "\xCF\xF0\xEE\xF7\xE8\xF2\xE0\xF2\xFC \xE7\xE4\xE5\xF1\xFC \xEC\xEE\xE6\xED\xEE "
        "\xED\xE0 \xF0\xF3\xF1\xF1\xEA\xEE\xEC.";
    const CEditScript words = DiffWords(oldText, newText);
    ASSERT_EQ(CheckScript(oldText, newText, words), "");
    const auto& runs = words.Runs();
    ASSERT_EQ(runs.size(), 2u) << Marked(words);
    EXPECT_EQ(runs[0].kind, EditKind::Deletion);
    EXPECT_EQ(runs[1].kind, EditKind::Insertion);
}

// Memory running out in the engine is std::bad_alloc, and nothing is left behind.
TEST_F(WordDiffTest, MemoryRunningOutIsBadAlloc) {
    xdl_set_allocator(nullptr);
    EXPECT_THROW(DiffWordTokens("one two three", "four five six"), std::bad_alloc);
    EXPECT_THROW(DiffWords("a b. c", "d, e f"), std::bad_alloc);
    // Equal texts, and a change of one word, need no engine.
    EXPECT_NO_THROW(DiffWordTokens("same", "same"));
    EXPECT_EQ(Marked(DiffWordTokens("one two three", "one too three")),
              "one [-two-]{+too+} three");
    EXPECT_EQ(Marked(DiffWordTokens("a b c", "a x b y c")), "a {+x +}b{+ y+} c");
}

}  // namespace
