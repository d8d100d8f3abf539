// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/textdiff/ScriptChecks.h"
#include "tests/textdiff/SubstitutionRules.h"
#include "textdiff/CharDiff.h"
#include "textdiff/Normalise.h"
#include "textdiff/TextDiff.h"

namespace {

CDiffOptions Ignoring(unsigned ignore) {
    CDiffOptions options;
    options.ignore = ignore;
    return options;
}

constexpr unsigned kAll = IGNORE_BLANKS | IGNORE_LINE_BREAKS | IGNORE_CASE | IGNORE_TYPOGRAPHY;

struct KindCase {
    const char* what;
    unsigned ignore;
    std::string oldText;
    std::string newText;
    bool equal;  // once normalised
};

// Windows-1251 bytes by name, so that the table reads.
const std::string kYo = "\xB8", kCapitalYo = "\xA8", kYe = "\xE5", kCapitalYe = "\xC5";
const std::string kPrivet = "\xEF\xF0\xE8\xE2\xE5\xF2";  // привет
const std::string kPRIVET = "\xCF\xD0\xC8\xC2\xC5\xD2";  // ПРИВЕТ
const std::string kNbsp = "\xA0", kSoftHyphen = "\xAD";

const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases = {
        // Blanks: a run of spaces and tabs is one, none at the ends and before a break.
        {"two spaces are one", IGNORE_BLANKS, "a  b", "a b", true},
        {"a tab is a space", IGNORE_BLANKS, "a\tb", "a b", true},
        {"spaces and tabs mixed", IGNORE_BLANKS, "a \t \tb", "a\tb", true},
        {"a blank is not nothing", IGNORE_BLANKS, "a b", "ab", false},
        {"blanks at the start", IGNORE_BLANKS, "  \ta", "a", true},
        {"blanks at the end", IGNORE_BLANKS, "a \t ", "a", true},
        {"blanks before a CR LF", IGNORE_BLANKS, "a \r\nb", "a\r\nb", true},
        {"blanks before a lone LF", IGNORE_BLANKS, "a\t\nb", "a\nb", true},
        {"blanks at a line's start stay one", IGNORE_BLANKS, "a\n  b", "a\nb", false},
        {"only blanks against nothing", IGNORE_BLANKS, "   ", "", true},
        {"breaks are no blanks", IGNORE_BLANKS, "a\r\nb", "a\nb", false},
        {"a no-break space is no blank by itself", IGNORE_BLANKS, "a" + kNbsp + "b", "a b", false},
        {"blanks alone leave case", IGNORE_BLANKS, "A  b", "a b", false},
        // Line breaks: CR LF, CR and LF are equal; their number counts.
        {"CR LF against LF", IGNORE_LINE_BREAKS, "a\r\nb", "a\nb", true},
        {"CR against LF", IGNORE_LINE_BREAKS, "a\rb", "a\nb", true},
        {"CR against CR LF", IGNORE_LINE_BREAKS, "a\rb", "a\r\nb", true},
        {"mixed breaks of a text", IGNORE_LINE_BREAKS, "a\r\nb\rc\nd", "a\nb\r\nc\rd", true},
        {"LF CR is two breaks", IGNORE_LINE_BREAKS, "a\n\rb", "a\n\nb", true},
        {"two breaks are not one", IGNORE_LINE_BREAKS, "a\r\nb", "a\n\nb", false},
        {"a break is not nothing", IGNORE_LINE_BREAKS, "ab", "a\nb", false},
        {"breaks alone leave blanks", IGNORE_LINE_BREAKS, "a \r\nb", "a\nb", false},
        {"a break at the end", IGNORE_LINE_BREAKS, "a\r", "a\r\n", true},
        // Case: every letter of the code page, Cyrillic included.
        {"Latin", IGNORE_CASE, "Hello", "hELLO", true},
        {"Russian", IGNORE_CASE, kPrivet, kPRIVET, true},
        {"Yo and yo", IGNORE_CASE, kCapitalYo, kYo, true},
        {"yo is not ye by case", IGNORE_CASE, kYo, kYe, false},
        {"Ukrainian and Serbian letters", IGNORE_CASE, "\xB2\xAF\xAA\xA5\x80\x8A\xA3\xBD",
         "\xB3\xBF\xBA\xB4\x90\x9A\xBC\xBE", true},
        {"case alone leaves letters", IGNORE_CASE, "abc", "abd", false},
        // Typography: quotes, dashes, spaces, soft hyphens, yo.
        {"every quote", IGNORE_TYPOGRAPHY, "\"\xAB\xBB\x84\x93\x94'\x91\x92", "\"\"\"\"\"\"\"\"\"",
         true},
        {"guillemets against straight quotes", IGNORE_TYPOGRAPHY, "\xAB" + kPrivet + "\xBB",
         "\"" + kPrivet + "\"", true},
        {"every dash", IGNORE_TYPOGRAPHY,
         "a-b\x96"
         "c\x97"
         "d",
         "a\x97"
         "b-c-d",
         true},
        {"a dash is not a quote", IGNORE_TYPOGRAPHY, "-", "\"", false},
        {"no-break space", IGNORE_TYPOGRAPHY, "1" + kNbsp + "000", "1 000", true},
        {"soft hyphen is nothing", IGNORE_TYPOGRAPHY,
         "\xEF\xE5\xF0\xE5" + kSoftHyphen + "\xED\xEE\xF1", "\xEF\xE5\xF0\xE5\xED\xEE\xF1", true},
        {"yo is ye", IGNORE_TYPOGRAPHY, kYo + kCapitalYo, kYe + kCapitalYe, true},
        {"Yo is not ye without case", IGNORE_TYPOGRAPHY, kCapitalYo, kYe, false},
        {"typography leaves case", IGNORE_TYPOGRAPHY, "A", "a", false},
        {"a hyphen is no blank", IGNORE_TYPOGRAPHY, "a-b", "a b", false},
        // Together.
        {"Yo against ye with case", IGNORE_TYPOGRAPHY | IGNORE_CASE, kCapitalYo, kYe, true},
        {"no-break spaces in a run of blanks", IGNORE_TYPOGRAPHY | IGNORE_BLANKS,
         "a " + kNbsp + " b", "a b", true},
        {"a soft hyphen between blanks", IGNORE_TYPOGRAPHY | IGNORE_BLANKS,
         "a " + kSoftHyphen + " b", "a b", true},
        {"blanks before any break", IGNORE_BLANKS | IGNORE_LINE_BREAKS, "a  \r\nb \rc", "a\nb\nc",
         true},
        {"everything at once", kAll, "  \xAB" + kCapitalYo + "LKA\xBB \x97 \tx\r\n",
         "\"" + kYe + "lka\" - x\n", true},
        {"everything, and one letter", kAll, "Hello, world", "hello, word", false},
        {"no options: bytes count", IGNORE_NONE, "a", "A", false},
    };
    return cases;
}

class NormaliseTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDiffAllocator(); }
};

TEST_F(NormaliseTest, KindsSetAsideWhatTheySayAndNoMore) {
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EqualWhenNormalised(c.oldText, c.newText, Ignoring(c.ignore)), c.equal);
        EXPECT_EQ(EqualWhenNormalised(c.newText, c.oldText, Ignoring(c.ignore)), c.equal);
    }
}

// The script is made on the original bytes: both texts come back, and a
// change that is not minor is there exactly when the normalised texts differ.
TEST_F(NormaliseTest, ScriptsGiveBackBothTextsAndMarkWhatIsSetAside) {
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(c.what);
        const CEditScript script = DiffScript(c.oldText, c.newText, Ignoring(c.ignore));
        EXPECT_EQ(CheckScript(c.oldText, c.newText, script), "");
        EXPECT_EQ(script.HasMajorChange(), !c.equal);
        EXPECT_EQ(script.HasChange(), c.oldText != c.newText);
    }
}

// Every capital of Windows-1251 and its small letter, as the code page has them.
TEST(LowerCaseTableTest, HasEveryPairOfTheCodePage) {
    std::vector<std::pair<int, int>> pairs;
    for (int b = 'A'; b <= 'Z'; ++b) {
        pairs.push_back({b, b + 0x20});
    }
    for (int b = 0xC0; b <= 0xDF; ++b) {  // А..Я
        pairs.push_back({b, b + 0x20});
    }
    const std::vector<std::pair<int, int>> others = {
        {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
        {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
        {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    pairs.insert(pairs.end(), others.begin(), others.end());
    std::vector<int> expected(256);
    for (int b = 0; b < 256; ++b) {
        expected[b] = b;
    }
    for (const auto& [capital, small] : pairs) {
        expected[capital] = small;
    }
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(LowerCaseTable()[b], expected[b]) << "byte " << b;
    }
}

struct RunCase {
    const char* what;
    unsigned ignore;
    std::string oldText;
    std::string newText;
    // The runs: kind, minor, text.
    std::vector<std::tuple<EditKind, bool, std::string>> runs;
};

// Where the texts differ only in what is set aside, the script names those
// bytes, and as little else as it can.
TEST_F(NormaliseTest, MinorRunsAreTheBytesThatDiffer) {
    using K = EditKind;
    const std::vector<RunCase> cases = {
        {"a letter's case",
         IGNORE_CASE,
         "Hello",
         "HELLO",
         {{K::Copy, false, "H"}, {K::Deletion, true, "ello"}, {K::Insertion, true, "ELLO"}}},
        {"one blank of two",
         IGNORE_BLANKS,
         "a  b",
         "a b",
         {{K::Copy, false, "a "}, {K::Deletion, true, " "}, {K::Copy, false, "b"}}},
        {"the CR of a CR LF",
         IGNORE_LINE_BREAKS,
         "a\r\nb",
         "a\nb",
         {{K::Copy, false, "a"}, {K::Deletion, true, "\r"}, {K::Copy, false, "\nb"}}},
        {"blanks at the end",
         IGNORE_BLANKS,
         "ab  ",
         "ab",
         {{K::Copy, false, "ab"}, {K::Deletion, true, "  "}}},
        {"a change beside a set-aside one",
         IGNORE_CASE,
         "Ab",
         "aBc",
         {{K::Deletion, true, "Ab"}, {K::Insertion, true, "aB"}, {K::Insertion, false, "c"}}},
        {"a soft hyphen",
         IGNORE_TYPOGRAPHY,
         "ab\xAD"
         "c",
         "abc",
         {{K::Copy, false, "ab"}, {K::Deletion, true, "\xAD"}, {K::Copy, false, "c"}}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CEditScript script = DiffScript(c.oldText, c.newText, Ignoring(c.ignore));
        ASSERT_EQ(CheckScript(c.oldText, c.newText, script), "");
        std::vector<std::tuple<EditKind, bool, std::string>> runs;
        for (const CEditRun& run : script.Runs()) {
            runs.emplace_back(run.kind, run.minor, std::string(script.Text(run)));
        }
        EXPECT_EQ(runs, c.runs);
    }
}

// Rules come first, each applied to what the one before made; a stretch a rule
// replaced is one unit of the map, so a change inside it covers it whole.
TEST_F(NormaliseTest, RulesMapBackThroughEachStep) {
    CDiffOptions options;
    options.rules = std::make_shared<CSubstitutionRules>(
        std::vector<std::pair<std::string, std::string>>{{"https://", "http://"}, {"ww", ""}});
    const std::string oldText = "see https://wwsite and more";
    const std::string newText = "see http://site and MORE";
    EXPECT_FALSE(EqualWhenNormalised(oldText, newText, options));
    options.ignore = IGNORE_CASE;
    EXPECT_TRUE(EqualWhenNormalised(oldText, newText, options));
    const CEditScript script = DiffScript(oldText, newText, options);
    EXPECT_EQ(CheckScript(oldText, newText, script), "");
    EXPECT_FALSE(script.HasMajorChange());

    CMappedText made;
    NormaliseText(oldText, options, made, true);
    EXPECT_EQ(made.text, "see http://site and more");
    ASSERT_EQ(made.cuts.size(), made.text.size() + 1);
    EXPECT_EQ(made.cuts[4], 4u);  // "http://" stands for "https://"
    EXPECT_EQ(made.cuts[5], kNoCut);
    EXPECT_EQ(made.cuts[11], 12u);  // "s" stands for "wws"
    EXPECT_EQ(made.cuts.back(), oldText.size());
}

// Random texts of the bytes the kinds care about, under random options.
TEST_F(NormaliseTest, RandomPairsKeepTheScriptSound) {
    const std::string alphabet = std::string("aA \t\r\n\"-") + kYo + kCapitalYo + kYe + kNbsp +
                                 kSoftHyphen + "\xAB\x97\xC0\xE0";
    std::mt19937 random(20261223);
    auto randomText = [&](std::size_t length) {
        std::string text;
        for (std::size_t k = 0; k < length; ++k) {
            text += alphabet[random() % alphabet.size()];
        }
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string oldText = randomText(random() % 30);
        std::string newText = oldText;
        for (int edits = static_cast<int>(random() % 4); edits > 0; --edits) {
            const std::size_t at = newText.empty() ? 0 : random() % newText.size();
            newText.replace(at, random() % 3, randomText(random() % 3));
        }
        CDiffOptions options = Ignoring(random() % (kAll + 1));
        if (round % 5 == 0) {
            options.rules = std::make_shared<CSubstitutionRules>(
                std::vector<std::pair<std::string, std::string>>{
                    {"aA", "\r"}, {" \t", ""}, {"\xAB", "--"}, {"\"-", "A"}});
        } else if (round % 5 == 1) {  // replacements longer than what they replace
            options.rules = std::make_shared<CSubstitutionRules>(
                std::vector<std::pair<std::string, std::string>>{{"a", "<a>"}, {"-", "xyz"}});
        }
        SCOPED_TRACE(testing::Message() << "round " << round);
        const CEditScript script = DiffScript(oldText, newText, options);
        ASSERT_EQ(CheckScript(oldText, newText, script), "");
        ASSERT_EQ(script.HasMajorChange(), !EqualWhenNormalised(oldText, newText, options));
    }
}

}  // namespace
