#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/textdiff/ExpectedRegions.h"
#include "textdiff/RegionBuilder.h"

namespace {

struct BuilderCase {
    const char* name;
    std::string oldText;
    std::vector<int> deletions;
    std::vector<std::pair<std::string, int>> insertions;
    std::vector<ExpectedRegion> expected;
};

void PrintTo(const BuilderCase& c, std::ostream* os) {
    *os << c.name;
}

class RegionBuilderTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(RegionBuilderTest, BuildsMergedRegions) {
    const BuilderCase& c = GetParam();
    CRegionBuilder builder(c.oldText);
    for (int position : c.deletions) {
        builder.AddDeletion(position);
    }
    for (const auto& [text, position] : c.insertions) {
        builder.AddInsertion(text, position);
    }
    CRegions regions;
    regions.m_aRegions.emplace_back(REGION_COPY, "stale", 0);  // must be discarded
    builder.Build(regions);

    ExpectRegions(regions, c.expected);
}

const BuilderCase kBuilderCases[] = {
    {"UnchangedIsOneCopy", "abc", {}, {}, {{REGION_COPY, "abc", 0}}},
    {"EmptyOldWithInsertionsJoins", "", {}, {{"x", 0}, {"y", 0}}, {{REGION_INSERTION, "xy", 0}}},
    {"EmptyOldAloneGivesNothing", "", {}, {}, {}},
    // A replacement reads deletion first, then the insertion behind it.
    {"ReplacementDeletionThenInsertion",
     "abc",
     {1},
     {{"X", 2}},
     {{REGION_COPY, "a", 0},
      {REGION_DELETION, "b", 1},
      {REGION_INSERTION, "X", 2},
      {REGION_COPY, "c", 2}}},
    // An insertion goes in front of the old character at its position.
    {"InsertionSplitsCopy",
     "abc",
     {},
     {{"X", 1}, {"Y", 1}},
     {{REGION_COPY, "a", 0}, {REGION_INSERTION, "XY", 1}, {REGION_COPY, "bc", 1}}},
    {"DeletionsSplitIntoRuns",
     "abcd",
     {0, 2},
     {},
     {{REGION_DELETION, "a", 0},
      {REGION_COPY, "b", 1},
      {REGION_DELETION, "c", 2},
      {REGION_COPY, "d", 3}}},
    {"AllDeletedIsOneRegion", "abc", {0, 1, 2, 1}, {}, {{REGION_DELETION, "abc", 0}}},
    {"InsertionAtEnd", "ab", {}, {{"c", 2}}, {{REGION_COPY, "ab", 0}, {REGION_INSERTION, "c", 2}}},
    {"InsertionAtStartOfDeletion",
     "abc",
     {0, 1},
     {{"X", 0}},
     {{REGION_INSERTION, "X", 0}, {REGION_DELETION, "ab", 0}, {REGION_COPY, "c", 2}}},
    // Positions outside the old text never read past it.
    {"OutOfRangeIgnoredOrClamped",
     "ab",
     {-1, 2, 7},
     {{"X", 9}},
     {{REGION_COPY, "ab", 0}, {REGION_INSERTION, "X", 2}}},
    // An empty insertion must not split a run of the old text.
    {"EmptyInsertionIgnored", "abcd", {}, {{"", 2}}, {{REGION_COPY, "abcd", 0}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RegionBuilderTest, ::testing::ValuesIn(kBuilderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegionBuilderReset, ForgetsEarlierRecords) {
    CRegionBuilder builder("abc");
    builder.AddDeletion(0);
    builder.AddInsertion("X", 1);
    builder.Reset("xy");
    CRegions regions;
    builder.Build(regions);
    ASSERT_EQ(regions.m_aRegions.size(), 1u);
    EXPECT_EQ(regions.m_aRegions[0].m_strText, "xy");
    EXPECT_EQ(regions.m_aRegions[0].m_nKind, REGION_COPY);
}

TEST(RegionsCopy, KeepsEveryField) {
    CRegions source;
    source.m_aRegions.emplace_back(REGION_DELETION, "ab", 3);
    source.m_aRegions.emplace_back(REGION_INSERTION, "xyz", 5);
    CRegions copy;
    copy.m_aRegions.emplace_back(REGION_COPY, "old", 0);
    copy = source;
    source.m_aRegions[1].m_strText = "changed";
    ASSERT_EQ(copy.m_aRegions.size(), 2u);
    EXPECT_EQ(copy.m_aRegions[1].m_nKind, REGION_INSERTION);
    EXPECT_EQ(copy.m_aRegions[1].m_nPosition, 5);
    EXPECT_EQ(copy.m_aRegions[1].m_nLength, 3);
    EXPECT_EQ(copy.m_aRegions[1].GetText(), "xyz");
    EXPECT_EQ(copy.m_aRegions[0].GetText(), "ab");
}

}  // namespace
