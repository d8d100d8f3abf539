// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/textdiff/ScriptChecks.h"
#include "textdiff/ChangePlaces.h"
#include "textdiff/CharDiff.h"
#include "textdiff/TextDiff.h"

namespace {

class EditScriptTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDiffAllocator(); }
};

constexpr EditKind C = EditKind::Copy;
constexpr EditKind D = EditKind::Deletion;
constexpr EditKind I = EditKind::Insertion;

// Each run knows its range in both texts; a deletion stands in front of its
// new position, an insertion in front of its old one.
TEST_F(EditScriptTest, RunsKnowBothSides) {
    const struct {
        const char* why;
        std::string oldText;
        std::string newText;
        std::vector<CEditRun> runs;  // kind, minor, old start, new start, length
    } kCases[] = {
        {"a replacement",
         "abc",
         "aXc",
         {{C, false, 0, 0, 1}, {D, false, 1, 1, 1}, {I, false, 2, 1, 1}, {C, false, 2, 2, 1}}},
        {"an insertion at the start", "bc", "abc", {{I, false, 0, 0, 1}, {C, false, 0, 1, 2}}},
        {"a deletion at the end", "abc", "ab", {{C, false, 0, 0, 2}, {D, false, 2, 2, 1}}},
        {"equal", "ab", "ab", {{C, false, 0, 0, 2}}},
        {"both empty", "", "", {}},
        {"one side empty", "", "xy", {{I, false, 0, 0, 2}}},
        {"the sides drift apart",
         "aXbYYc",
         "abZc",
         {{C, false, 0, 0, 1},
          {D, false, 1, 1, 1},
          {C, false, 2, 1, 1},
          {D, false, 3, 2, 2},
          {I, false, 5, 2, 1},
          {C, false, 5, 3, 1}}},
    };
    for (const auto& c : kCases) {
        const CEditScript script = DiffCharacters(c.oldText, c.newText);
        EXPECT_EQ(script.Runs(), c.runs) << c.why;
        EXPECT_EQ(CheckScript(c.oldText, c.newText, script), "") << c.why;
        // The texts come from the sources, not from copies.
        EXPECT_EQ(script.OldText().data(), c.oldText.data()) << c.why;
        EXPECT_EQ(script.NewText().data(), c.newText.data()) << c.why;
    }
}

// The regions are the script's runs with their bytes.
TEST_F(EditScriptTest, RegionsFollowTheScript) {
    const std::string oldText = "aXbYYc";
    const std::string newText = "abZc";
    CRegions regions;
    DiffTexts(oldText, newText, regions);
    const CEditScript script = DiffCharacters(oldText, newText);
    ASSERT_EQ(regions.m_aRegions.size(), script.Runs().size());
    for (std::size_t k = 0; k < regions.m_aRegions.size(); ++k) {
        const CRegion& region = regions.m_aRegions[k];
        const CEditRun& run = script.Runs()[k];
        EXPECT_EQ(region.m_nKind, static_cast<int>(run.kind)) << k;
        EXPECT_EQ(region.m_strText, script.Text(run)) << k;
        EXPECT_EQ(region.m_nPosition, static_cast<int>(run.oldStart)) << k;
    }
}

// A change place is what a reader sees as one change: neighbouring deleted
// and inserted runs, also across one unchanged line break.
TEST_F(EditScriptTest, ChangePlacesJoinAcrossOneLineBreak) {
    const struct {
        const char* why;
        std::string oldText;
        std::string newText;
        std::vector<std::pair<std::size_t, std::size_t>> places;  // merged [start, end)
    } kCases[] = {
        {"a replacement is one place", "abc", "aXc", {{1, 3}}},
        {"two changes apart", "abcde", "aBcDe", {{1, 3}, {4, 6}}},
        {"changes around a kept line break", "a\nb", "x\ny", {{0, 5}}},
        {"changes around a kept CR LF", "a\r\nb", "x\r\ny", {{0, 6}}},
        {"changes around two kept breaks", "a\n\nb", "x\n\ny", {{0, 2}, {4, 6}}},
        {"nothing changed", "same", "same", {}},
    };
    for (const auto& c : kCases) {
        const CEditScript script = DiffCharacters(c.oldText, c.newText);
        std::vector<std::pair<std::size_t, std::size_t>> places;
        for (const CChangePlace& place : ChangePlaces(script)) {
            places.emplace_back(place.mergedStart, place.mergedEnd);
        }
        EXPECT_EQ(places, c.places) << c.why;
    }
}

}  // namespace
