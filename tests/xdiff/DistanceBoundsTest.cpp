// SPDX-License-Identifier: GPL-3.0-or-later
// The cheap bounds that steer the engine must hold on every pair: the count
// bound never above the distance, the chain of shared runs never below it,
// and the chain exact where the pair is made of a few long moved blocks.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/support/Lcs.h"
#include "tests/xdiff/XdiffHarness.h"
#include "xdiff/DistanceBounds.h"
#include "xdiff/Records.h"

namespace {

class DistanceBoundsTest : public ::testing::Test {
protected:
    void SetUp() override { InstallStandardAllocator(); }
};

struct CBounds {
    long m_nLower = -1;
    long m_nUpper = -1;
};

CBounds BoundsOf(const std::string& oldText, const std::string& newText) {
    const CByteRecords records(reinterpret_cast<const unsigned char*>(oldText.data()),
                               reinterpret_cast<const unsigned char*>(newText.data()));
    const auto n = static_cast<long>(oldText.size());
    const auto m = static_cast<long>(newText.size());
    CBounds bounds;
    CAnchorBound<CByteRecords> anchors(records);
    EXPECT_TRUE(CountBound(records, n, m, bounds.m_nLower));
    EXPECT_TRUE(anchors.Bound(n, m, bounds.m_nUpper));
    return bounds;
}

long Distance(const std::string& a, const std::string& b) {
    return static_cast<long>(a.size() + b.size()) - 2 * LcsLength(a, b);
}

std::string RandomText(std::mt19937& random, std::size_t length, const std::string& alphabet) {
    std::string text;
    for (std::size_t k = 0; k < length; ++k) {
        text += alphabet[random() % alphabet.size()];
    }
    return text;
}

TEST_F(DistanceBoundsTest, BracketTheDistance) {
    std::mt19937 random(24);
    const std::string alphabets[] = {"ab", "abcd", "abcdefghijklmnop \n"};
    for (int round = 0; round < 60; ++round) {
        const std::string& alphabet = alphabets[round % 3];
        const std::string text = RandomText(random, 200 + random() % 1500, alphabet);
        std::string other;
        switch (round % 4) {
            case 0:  // unrelated
                other = RandomText(random, 100 + random() % 1500, alphabet);
                break;
            case 1:  // rotated
                other = text.substr(text.size() / 3) + text.substr(0, text.size() / 3);
                break;
            case 2:  // edited here and there
                other = text;
                for (int k = 0; k < 20; ++k) {
                    other.insert(random() % other.size(),
                                 RandomText(random, 1 + random() % 5, alphabet));
                    other.erase(random() % other.size(), 1 + random() % 5);
                }
                break;
            default:  // a repeated part, which grams can take for each other
                other = text.substr(0, 300) + text.substr(0, 300) + text.substr(100);
                break;
        }
        SCOPED_TRACE("round " + std::to_string(round));
        const CBounds bounds = BoundsOf(text, other);
        const long distance = Distance(text, other);
        EXPECT_LE(bounds.m_nLower, distance);
        EXPECT_GE(bounds.m_nUpper, distance);
        EXPECT_LE(bounds.m_nUpper, static_cast<long>(text.size() + other.size()));
    }
}

TEST_F(DistanceBoundsTest, ChainOfMovedBlocksIsExact) {
    std::mt19937 random(7);
    const std::string text = RandomText(random, 3000, "abcdefghijklmnopqrstuvwxyz");
    const std::string a = text.substr(0, 1000);
    const std::string b = text.substr(1000, 1200);
    const std::string c = text.substr(2200);
    const struct {
        const char* name;
        std::string oldText;
        std::string newText;
        long distance;
    } kCases[] = {
        {"rotated", a + b, b + a, 2000},
        {"rotated the other way", b + a, a + b, 2000},
        {"middle block moved to the end", a + b + c, a + c + b, 1600},
        {"identical", text, text, 0},
        {"nothing shared", a, b, 2200},
        {"shorter than a gram", "abc", "abd", 6},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BoundsOf(c.oldText, c.newText).m_nUpper, c.distance);
    }
}

}  // namespace
