// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "compare/MoveDetection.h"
#include "compare/TopicSimilarity.h"
#include "tools/zhpgen/Random.h"

namespace {

// The longest common subsequence of two byte strings, row by row.
uint32_t CommonByRows(const std::string& a, const std::string& b) {
    std::vector<uint32_t> row(b.size() + 1, 0);
    for (const char x : a) {
        uint32_t diagonal = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const uint32_t above = row[j + 1];
            row[j + 1] = x == b[j] ? diagonal + 1 : std::max(above, row[j]);
            diagonal = above;
        }
    }
    return row.back();
}

std::string RandomBytes(CRandom& random, std::size_t length, int letters) {
    std::string bytes(length, 'a');
    for (char& c : bytes) {
        c = char('a' + random.Below(uint64_t(letters)));
    }
    return bytes;
}

enum class ESide { Alike, Apart, Both };

struct SimilarityShape {
    const char* name;
    std::size_t start;   // bytes both texts begin with
    std::size_t end;     // bytes both texts end with
    std::size_t middle;  // bytes of each between them, drawn apart
    int letters;         // how many byte values the middles are drawn from
    ESide side;          // where its pairs fall
};

// A pair is alike exactly when its longest common subsequence makes half of
// its bytes, whatever part of that a common start and end hold: the count
// that rejects a pair without a diff agrees with counting row by row, and an
// alike pair's common bytes are the diff's, which for texts this short is the
// longest common subsequence.
class TopicSimilarityTest : public ::testing::TestWithParam<SimilarityShape> {};

TEST_P(TopicSimilarityTest, AlikeExactlyWhenHalfTheBytesAreCommon) {
    const SimilarityShape& shape = GetParam();
    CRandom random(11);
    int alike = 0;
    int apart = 0;
    for (int trial = 0; trial < 40; ++trial) {
        const std::string start = RandomBytes(random, shape.start, 26);
        const std::string end = RandomBytes(random, shape.end, 26);
        const std::string title = "t";
        const std::string oldText =
            start + RandomBytes(random, shape.middle + random.Below(5), shape.letters) + end;
        const std::string newText =
            start + RandomBytes(random, shape.middle + random.Below(5), shape.letters) + end;
        IOLib::Topic a;
        IOLib::Topic b;
        a.title.Assign(title);
        a.text.Assign(oldText);
        b.title.Assign(title);
        b.text.Assign(newText);
        const uint32_t lcs = CommonByRows(title + oldText, title + newText);
        const uint64_t total = 2 * title.size() + oldText.size() + newText.size();
        const bool half = 100 * uint64_t(lcs) * 2 >= uint64_t(kMoveSimilarityPercent) * total;
        uint32_t common = 0;
        uint32_t bytes = 0;
        ASSERT_EQ(CommonBytesIfAlike(a, b, common, bytes, CDiffOptions()), half)
            << shape.name << " " << trial;
        if (half) {
            EXPECT_EQ(common, lcs) << shape.name << " " << trial;
            ++alike;
        } else {
            ++apart;
        }
    }
    // The shape lies where it is meant to, near the line or on one side.
    EXPECT_EQ(alike > 0, shape.side != ESide::Apart) << shape.name;
    EXPECT_EQ(apart > 0, shape.side != ESide::Alike) << shape.name;
}

const SimilarityShape kShapes[] = {
    {"UnrelatedTexts", 0, 0, 120, 26, ESide::Apart},
    {"FewLettersAreHalfAlikeByChance", 0, 0, 120, 2, ESide::Alike},
    {"NearTheLineByChance", 0, 0, 120, 8, ESide::Both},
    {"ALongCommonStartDecidesAlone", 150, 0, 40, 26, ESide::Alike},
    {"ALongCommonEndDecidesAlone", 0, 150, 40, 26, ESide::Alike},
    {"StartAndEndNearTheLine", 25, 25, 100, 26, ESide::Both},
    {"StartAndEndAroundANarrowMiddle", 30, 30, 3, 26, ESide::Alike},
};

INSTANTIATE_TEST_SUITE_P(Shapes, TopicSimilarityTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
