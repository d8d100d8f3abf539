// SPDX-License-Identifier: GPL-3.0-or-later
// Each method of the engine on its own gives the script of the engine's rule
// (xdiff.h) for what it is given: the O(NP) search with either side the
// shorter, the banded bit-parallel LCS with its table of patterns and with
// the positions of the symbols instead, from guesses below, at and above the
// distance, the embedding of a shorter side contained in the longer, and the
// records that cannot match set aside before another method marks the rest.
// The pairs have no common head, which the rule leaves to the engine around
// them.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/RuleScript.h"
#include "tests/xdiff/XdiffHarness.h"
#include "xdiff/BitParallelLcs.h"
#include "xdiff/Embedding.h"
#include "xdiff/NpSearch.h"
#include "xdiff/Records.h"
#include "xdiff/SetAside.h"

namespace {

class MethodsTest : public ::testing::Test {
protected:
    void SetUp() override { InstallStandardAllocator(); }
};

struct CPair {
    std::vector<int> oldSymbols;
    std::vector<int> newSymbols;
};

// Random pairs over a few symbols, unrelated or one edited from the other,
// beginning with different symbols.
CPair RandomPair(std::mt19937& random, int symbols, std::size_t longest) {
    auto randomSequence = [&](std::size_t length) {
        std::vector<int> sequence(length);
        for (int& symbol : sequence) {
            symbol = static_cast<int>(random() % symbols);
        }
        return sequence;
    };
    CPair pair;
    pair.oldSymbols = randomSequence(1 + random() % longest);
    if (random() % 2) {
        pair.newSymbols = randomSequence(1 + random() % longest);
    } else {
        for (const int symbol : pair.oldSymbols) {
            const unsigned roll = random() % 8;
            if (roll != 0) {
                pair.newSymbols.push_back(symbol);
            }
            if (roll == 1) {
                pair.newSymbols.push_back(static_cast<int>(random() % symbols));
            }
        }
    }
    // A symbol of its own at the start of each: no common head.
    pair.oldSymbols.insert(pair.oldSymbols.begin(), symbols);
    pair.newSymbols.insert(pair.newSymbols.begin(), symbols + 1);
    return pair;
}

CRuleMarks NpMarks(const CPair& pair, int alphabet) {
    const auto n = static_cast<long>(pair.oldSymbols.size());
    const auto m = static_cast<long>(pair.newSymbols.size());
    CRuleMarks marks{std::vector<char>(pair.oldSymbols.size(), 0),
                     std::vector<char>(pair.newSymbols.size(), 0)};
    const bool oldShorter = n <= m;
    const CClassRecords records(pair.oldSymbols.data(), pair.newSymbols.data(), alphabet);
    const CClassRecords view = oldShorter ? records : records.Swapped();
    CNpSearch<CClassRecords> search(view, oldShorter ? n : m, oldShorter ? m : n, oldShorter);
    search.Init();
    EXPECT_TRUE(search.Run(oldShorter ? n : m));
    EXPECT_TRUE(search.Found());
    const CEditMarks edits = {marks.deleted.data(), marks.inserted.data()};
    search.Trace(oldShorter ? edits : CEditMarks{edits.m_pInserted, edits.m_pDeleted});
    return marks;
}

CRuleMarks BandMarks(const CPair& pair, int alphabet, std::size_t mostTableBytes, long guess) {
    CRuleMarks marks{std::vector<char>(pair.oldSymbols.size(), 0),
                     std::vector<char>(pair.newSymbols.size(), 0)};
    const CClassRecords records(pair.oldSymbols.data(), pair.newSymbols.data(), alphabet);
    CBitParallelLcs<CClassRecords> lcs(records, mostTableBytes);
    const auto n = static_cast<long>(pair.oldSymbols.size());
    const auto m = static_cast<long>(pair.newSymbols.size());
    EXPECT_TRUE(lcs.Diff(0, n, 0, m, {marks.deleted.data(), marks.inserted.data()}, guess, n + m));
    return marks;
}

TEST_F(MethodsTest, EachMethodGivesTheScriptOfTheRule) {
    std::mt19937 random(2026);
    for (int round = 0; round < 400; ++round) {
        const int symbols = 2 + static_cast<int>(random() % 6);
        const std::size_t longest = round % 10 == 0 ? 700 : 60;
        const CPair pair = RandomPair(random, symbols, longest);
        const int alphabet = symbols + 2;
        const CRuleMarks expected = RuleScriptMarks(pair.oldSymbols, pair.newSymbols);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(NpMarks(pair, alphabet) == expected);
        long distance = 0;
        for (const char mark : expected.deleted) {
            distance += mark;
        }
        for (const char mark : expected.inserted) {
            distance += mark;
        }
        for (const long guess : {0L, distance / 2, distance, 2 * distance}) {
            ASSERT_TRUE(BandMarks(pair, alphabet, kMaxPatternTableBytes, guess) == expected)
                << "table, guess " << guess;
            ASSERT_TRUE(BandMarks(pair, alphabet, 0, guess) == expected)
                << "positions, guess " << guess;
        }
    }
}

// A shorter side that is a subsequence of the longer is embedded as the rule
// matches it, either way round; one that is not leaves every mark clear.
TEST_F(MethodsTest, TheEmbeddingGivesTheScriptOfTheRuleOrNothing) {
    std::mt19937 random(2027);
    for (int round = 0; round < 400; ++round) {
        const int symbols = 2 + static_cast<int>(random() % 6);
        CPair pair = RandomPair(random, symbols, round % 10 == 0 ? 700 : 60);
        // Half the rounds: the new side becomes the old one with records
        // dropped, its first record (the old side's own symbol) kept apart.
        const bool contained = round % 2 == 0;
        if (contained) {
            pair.newSymbols.assign(1, symbols + 1);
            for (std::size_t i = 1; i < pair.oldSymbols.size(); ++i) {
                if (random() % 4 != 0) {
                    pair.newSymbols.push_back(pair.oldSymbols[i]);
                }
            }
            pair.oldSymbols.insert(pair.oldSymbols.begin() + 1, symbols + 1);
        }
        if (round % 4 < 2) {
            std::swap(pair.oldSymbols, pair.newSymbols);
        }
        const auto n = static_cast<long>(pair.oldSymbols.size());
        const auto m = static_cast<long>(pair.newSymbols.size());
        if (n == m) {
            continue;
        }
        SCOPED_TRACE("round " + std::to_string(round));
        CRuleMarks marks{std::vector<char>(pair.oldSymbols.size(), 0),
                         std::vector<char>(pair.newSymbols.size(), 0)};
        const CClassRecords records(pair.oldSymbols.data(), pair.newSymbols.data(), symbols + 2);
        const bool embedded =
            MarkEmbedding(records, n, m, {marks.deleted.data(), marks.inserted.data()});
        if (contained) {
            ASSERT_TRUE(embedded);
        }
        if (embedded) {
            ASSERT_TRUE(marks == RuleScriptMarks(pair.oldSymbols, pair.newSymbols));
        } else {
            ASSERT_TRUE(marks == (CRuleMarks{std::vector<char>(pair.oldSymbols.size(), 0),
                                             std::vector<char>(pair.newSymbols.size(), 0)}));
        }
    }
}

// Old records whose symbol the new side lacks are set aside when they are
// many, and the script of the rest, marked by the search, is the rule's.
TEST_F(MethodsTest, SettingAsideWhatCannotMatchKeepsTheScriptOfTheRule) {
    std::mt19937 random(2028);
    int setAside = 0;
    for (int round = 0; round < 400; ++round) {
        const int symbols = 2 + static_cast<int>(random() % 6);
        CPair pair = RandomPair(random, symbols, round % 10 == 0 ? 700 : 60);
        // Symbols of the old side only, in a share of its records that
        // grows from round to round.
        const int alone = symbols + 2;
        for (std::size_t i = 1; i < pair.oldSymbols.size(); ++i) {
            if (static_cast<int>(random() % 400) < round) {
                pair.oldSymbols[i] = alone + static_cast<int>(random() % 3);
            }
        }
        const auto n = static_cast<long>(pair.oldSymbols.size());
        const auto m = static_cast<long>(pair.newSymbols.size());
        SCOPED_TRACE("round " + std::to_string(round));
        CRuleMarks marks{std::vector<char>(pair.oldSymbols.size(), 0),
                         std::vector<char>(pair.newSymbols.size(), 0)};
        const CClassRecords records(pair.oldSymbols.data(), pair.newSymbols.data(), alone + 3);
        auto bySearch = [&](const CClassRecords& rest, long kept, long newCount,
                            const CEditMarks& restMarks) {
            if (kept == 0) {
                std::fill(restMarks.m_pInserted, restMarks.m_pInserted + newCount, 1);
                return true;
            }
            const bool oldShorter = kept <= newCount;
            const CClassRecords view = oldShorter ? rest : rest.Swapped();  // the search keeps it
            CNpSearch<CClassRecords> search(view, oldShorter ? kept : newCount,
                                            oldShorter ? newCount : kept, oldShorter);
            search.Init();
            if (!search.Run(oldShorter ? kept : newCount) || !search.Found()) {
                return false;
            }
            search.Trace(oldShorter ? restMarks
                                    : CEditMarks{restMarks.m_pInserted, restMarks.m_pDeleted});
            return true;
        };
        bool failed = true;
        if (MarkWithoutUnmatchable(records, n, m, {marks.deleted.data(), marks.inserted.data()},
                                   bySearch, failed)) {
            ++setAside;
            ASSERT_TRUE(marks == RuleScriptMarks(pair.oldSymbols, pair.newSymbols));
        }
        ASSERT_FALSE(failed);
    }
    // Most rounds have records enough to set aside.
    EXPECT_GT(setAside, 300);
}

}  // namespace
