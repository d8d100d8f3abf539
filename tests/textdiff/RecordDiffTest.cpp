// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/RecordDiff.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/Lcs.h"
#include "textdiff/CharDiff.h"

namespace {

using Keys = std::vector<std::uint32_t>;

class RecordDiffTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDiffAllocator(); }
};

// Empty when the runs are a sound and minimal script of the two sequences.
std::string Check(const Keys& oldKeys, const Keys& newKeys, const std::vector<CEditRun>& runs) {
    Keys oldBack;
    Keys newBack;
    long changed = 0;
    const CEditRun* previous = nullptr;
    for (const CEditRun& run : runs) {
        if (run.length == 0 || (previous && previous->kind == run.kind)) {
            return "empty run or two neighbours of one kind";
        }
        if (previous && previous->kind == EditKind::Insertion && run.kind == EditKind::Deletion) {
            return "insertion before deletion";
        }
        if (run.oldStart != oldBack.size() || run.newStart != newBack.size() ||
            run.OldEnd() > oldKeys.size() || run.NewEnd() > newKeys.size()) {
            return "run out of place";
        }
        for (std::uint32_t k = 0; k < run.length; ++k) {
            if (run.kind == EditKind::Copy &&
                oldKeys[run.oldStart + k] != newKeys[run.newStart + k]) {
                return "copy of unequal records";
            }
            if (run.kind != EditKind::Insertion) {
                oldBack.push_back(oldKeys[run.oldStart + k]);
            }
            if (run.kind != EditKind::Deletion) {
                newBack.push_back(newKeys[run.newStart + k]);
            }
        }
        changed += run.IsChange() ? run.length : 0;
        previous = &run;
    }
    if (oldBack != oldKeys || newBack != newKeys) {
        return "runs do not give back the sequences";
    }
    const long minimal =
        static_cast<long>(oldKeys.size() + newKeys.size()) - 2 * LcsLength(oldKeys, newKeys);
    return changed == minimal ? "" : "not minimal";
}

TEST_F(RecordDiffTest, EdgeCases) {
    const struct {
        const char* why;
        Keys oldKeys;
        Keys newKeys;
        std::vector<CEditRun> runs;
    } kCases[] = {
        {"both empty", {}, {}, {}},
        {"equal", {1, 2}, {1, 2}, {{EditKind::Copy, false, 0, 0, 2}}},
        {"all inserted", {}, {7, 8}, {{EditKind::Insertion, false, 0, 0, 2}}},
        {"all deleted", {7, 8}, {}, {{EditKind::Deletion, false, 0, 0, 2}}},
        // Keys whose bytes hold line feeds, and the largest key.
        {"any key value",
         {0x0A0A0A0A, 0xFFFFFFFF, 0},
         {0x0A0A0A0A, 0},
         {{EditKind::Copy, false, 0, 0, 1},
          {EditKind::Deletion, false, 1, 1, 1},
          {EditKind::Copy, false, 2, 1, 1}}},
        {"a replacement reads deletion, insertion",
         {1, 2, 3},
         {1, 9, 3},
         {{EditKind::Copy, false, 0, 0, 1},
          {EditKind::Deletion, false, 1, 1, 1},
          {EditKind::Insertion, false, 2, 1, 1},
          {EditKind::Copy, false, 2, 2, 1}}},
    };
    for (const auto& c : kCases) {
        const std::vector<CEditRun> runs = DiffRecordKeys(c.oldKeys, c.newKeys);
        EXPECT_EQ(runs, c.runs) << c.why;
        EXPECT_EQ(Check(c.oldKeys, c.newKeys, runs), "") << c.why;
    }
}

TEST_F(RecordDiffTest, RandomSequencesGetMinimalScripts) {
    std::mt19937 random(20261223);
    for (int round = 0; round < 2000; ++round) {
        const std::uint32_t alphabet = 2 + random() % 5;
        Keys oldKeys(random() % 30);
        Keys newKeys(random() % 30);
        for (auto& key : oldKeys) {
            key = random() % alphabet;
        }
        for (auto& key : newKeys) {
            key = random() % alphabet;
        }
        ASSERT_EQ(Check(oldKeys, newKeys, DiffRecordKeys(oldKeys, newKeys)), "") << round;
    }
}

}  // namespace
