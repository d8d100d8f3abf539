// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/Lcs.h"
#include "tests/support/RuleScript.h"
#include "tests/xdiff/XdiffHarness.h"

namespace {

class XdiffTest : public ::testing::Test {
protected:
    void SetUp() override { InstallStandardAllocator(); }
};

struct OutputCase {
    const char* name;
    std::string oldBytes;
    std::string newBytes;
    std::string output;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class XdiffOutputTest : public ::testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override { InstallStandardAllocator(); }
};

TEST_P(XdiffOutputTest, WritesHunks) {
    const OutputCase& c = GetParam();
    DiffRun run = RunDiff(c.oldBytes, c.newBytes);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.output, c.output);
}

const OutputCase kOutputCases[] = {
    {"Equal", "a\nb\n", "a\nb\n", ""},
    {"BothEmpty", "", "", ""},
    {"Replacement", "a\nb\nc\n", "a\nX\nc\n", "@@ -2,1 +2,1 @@\n-b\n+X\n"},
    // An empty range is numbered by the record in front of it, 0 at the start.
    {"InsertionAtStart", "b\n", "a\nb\n", "@@ -0,0 +1,1 @@\n+a\n"},
    {"InsertionInMiddle", "a\nc\n", "a\nb\nc\n", "@@ -1,0 +2,1 @@\n+b\n"},
    {"DeletionAtEnd", "a\nb\n", "a\n", "@@ -2,1 +1,0 @@\n-b\n"},
    {"OldEmpty", "", "x\ny\n", "@@ -0,0 +1,2 @@\n+x\n+y\n"},
    {"NewEmpty", "x\ny\n", "", "@@ -1,2 +0,0 @@\n-x\n-y\n"},
    // One change per hunk, in ascending order; removed records before added ones.
    {"SeveralHunks", "a\nb\nc\nd\ne\nf\n", "X\na\nc\nD\nE\nf\nY\n",
     "@@ -0,0 +1,1 @@\n+X\n@@ -2,1 +2,0 @@\n-b\n@@ -4,2 +4,2 @@\n-d\n-e\n+D\n+E\n"
     "@@ -6,0 +7,1 @@\n+Y\n"},
    // Records are compared whole, not by their common bytes.
    {"SharedBytesAcrossRecords", "ab\nc\n", "abc\n", "@@ -1,2 +1,1 @@\n-ab\n-c\n+abc\n"},
    {"LastRecordWithoutLineFeed", "a\nb", "a\nc",
     "@@ -2,1 +2,1 @@\n-b\n\\ No newline at end of file\n+c\n\\ No newline at end of file\n"},
    {"LineFeedAddedAtEnd", "a", "a\n", "@@ -1,1 +1,1 @@\n-a\n\\ No newline at end of file\n+a\n"},
    {"BinaryRecords", std::string("\0\n\x01\n", 4), std::string("\x02\n\x01\n", 4),
     std::string("@@ -1,1 +1,1 @@\n-\0\n+\x02\n", 22)},
};

INSTANTIATE_TEST_SUITE_P(Cases, XdiffOutputTest, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> SplitRecords(const std::string& bytes) {
    std::vector<std::string> records;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        records.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return records;
}

// Applies the output to the old records; checks every removed record and the
// hunk shape on the way. Returns false on any mismatch.
bool ApplyHunks(const std::vector<std::string>& oldRecords, const std::string& output,
                std::vector<std::string>& result, long& changed) {
    const std::vector<std::string> lines = SplitRecords(output);
    std::size_t next = 0;  // old records copied so far
    long lastOldEnd = 0;
    changed = 0;
    for (std::size_t k = 0; k < lines.size();) {
        long a, b, c, d;
        if (std::sscanf(lines[k].c_str(), "@@ -%ld,%ld +%ld,%ld @@", &a, &b, &c, &d) != 4) {
            return false;
        }
        const long first = b ? a - 1 : a;  // 0-based first old record of the range
        if (first < lastOldEnd || (b == 0 && d == 0)) {
            return false;
        }
        while (static_cast<long>(next) < first) {
            result.push_back(oldRecords.at(next++));
        }
        if (static_cast<long>(result.size()) != (d ? c - 1 : c)) {
            return false;  // the new start must match where the result stands
        }
        ++k;
        for (long i = 0; i < b; ++i, ++k) {
            if (k >= lines.size() || lines[k][0] != '-' || next >= oldRecords.size()) {
                return false;
            }
            std::string record = lines[k].substr(1);
            if (k + 1 < lines.size() && lines[k + 1] == "\\ No newline at end of file\n") {
                record.pop_back();
                ++k;
            }
            if (record != oldRecords[next++]) {
                return false;
            }
        }
        for (long i = 0; i < d; ++i, ++k) {
            if (k >= lines.size() || lines[k][0] != '+') {
                return false;
            }
            std::string record = lines[k].substr(1);
            if (k + 1 < lines.size() && lines[k + 1] == "\\ No newline at end of file\n") {
                record.pop_back();
                ++k;
            }
            result.push_back(record);
        }
        changed += b + d;
        lastOldEnd = first + b + 1;  // hunks are apart by at least one equal record
    }
    while (next < oldRecords.size()) {
        result.push_back(oldRecords[next++]);
    }
    return true;
}

// Random files of lines that share bytes (a, ab, b, ...), with or without a last
// line feed: the output must turn the old file into the new one, minimally.
TEST_F(XdiffTest, RandomFilesPatchMinimally) {
    const char* const kLines[] = {"a\n", "ab\n", "b\n", "ba\n", "\n", "a", "ab"};
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        // Now and then files long enough for the bit-parallel path.
        const int longest = round % 50 == 0 ? 400 : 12;
        auto randomFile = [&] {
            std::string bytes;
            for (int k = static_cast<int>(random() % longest); k > 0; --k) {
                bytes += kLines[random() % 5];
            }
            if (random() % 3 == 0) {
                bytes += kLines[5 + random() % 2];
            }
            return bytes;
        };
        const std::string oldBytes = randomFile();
        const std::string newBytes = randomFile();
        SCOPED_TRACE(::testing::PrintToString(oldBytes) + " -> " +
                     ::testing::PrintToString(newBytes));
        DiffRun run = RunDiff(oldBytes, newBytes);
        ASSERT_EQ(run.result, 0);
        const auto oldRecords = SplitRecords(oldBytes);
        const auto newRecords = SplitRecords(newBytes);
        std::vector<std::string> patched;
        long changed = 0;
        ASSERT_TRUE(ApplyHunks(oldRecords, run.output, patched, changed)) << run.output;
        ASSERT_EQ(patched, newRecords) << run.output;
        ASSERT_EQ(changed, static_cast<long>(oldRecords.size() + newRecords.size()) -
                               2 * LcsLength(oldRecords, newRecords));
    }
}

TEST_F(XdiffTest, ContentSpreadOverBlocksIsJoined) {
    DiffRun whole = RunDiff("a\nb\nc\nd\n", "a\nc\nd\ne\n");
    DiffRun pieces = RunDiff("a\nb\nc\nd\n", "a\nc\nd\ne\n", 0, 3);
    EXPECT_EQ(pieces.result, 0);
    EXPECT_EQ(pieces.output, whole.output);
    EXPECT_EQ(whole.output, "@@ -2,1 +1,0 @@\n-b\n@@ -4,0 +4,1 @@\n+e\n");
}

TEST_F(XdiffTest, ContextLinesAreRefused) {
    EXPECT_EQ(RunDiff("a\n", "b\n", 1).result, -1);
}

TEST_F(XdiffTest, FailingCallbackFailsTheDiff) {
    mmfile_t oldFile = {};
    mmfile_t newFile = {};
    ASSERT_TRUE(FillMemoryFile(oldFile, "a\n", 8192, XDL_MMF_ATOMIC));
    ASSERT_TRUE(FillMemoryFile(newFile, "b\n", 8192, XDL_MMF_ATOMIC));
    xpparam_t parameters = {XDF_NEED_MINIMAL};
    xdemitconf_t config = {0};
    xdemitcb_t callback = {nullptr, [](void*, mmbuffer_t*, int) { return -1; }};
    EXPECT_EQ(xdl_diff(&oldFile, &newFile, &parameters, &config, &callback), -1);
    xdl_free_mmfile(&oldFile);
    xdl_free_mmfile(&newFile);
}

// A hunk function gets the ranges of the very hunks the text shows (0-based,
// an empty range in front of its start), in order and without any text; a
// negative result stops the diff.
struct HunkRange {
    long oldStart, oldCount, newStart, newCount;
    friend bool operator==(const HunkRange&, const HunkRange&) = default;
};

int CollectHunk(long oldStart, long oldCount, long newStart, long newCount, void* data) {
    static_cast<std::vector<HunkRange>*>(data)->push_back({oldStart, oldCount, newStart, newCount});
    return 0;
}

std::vector<HunkRange> RunHunks(const std::string& oldBytes, const std::string& newBytes,
                                int& result, xdl_emit_hunk_consume_func_t hunk = CollectHunk) {
    mmfile_t oldFile = {};
    mmfile_t newFile = {};
    std::vector<HunkRange> hunks;
    result = -2;
    if (FillMemoryFile(oldFile, oldBytes, 8192, XDL_MMF_ATOMIC) &&
        FillMemoryFile(newFile, newBytes, 8192, XDL_MMF_ATOMIC)) {
        xpparam_t parameters = {XDF_NEED_MINIMAL};
        xdemitconf_t config = {0, hunk};
        xdemitcb_t callback = {&hunks, nullptr};
        result = xdl_diff(&oldFile, &newFile, &parameters, &config, &callback);
    }
    xdl_free_mmfile(&oldFile);
    xdl_free_mmfile(&newFile);
    return hunks;
}

// Of the minimal scripts, the engine gives the one of its rule (xdiff.h),
// whichever way it finds it: records of a few kinds in files short and long,
// alike and unrelated, now and then with a kind of record of their own on
// either side, so that every method of the engine has its turn.
TEST_F(XdiffTest, HunksFollowTheRule) {
    const char* const kLines[] = {"a\n", "ab\n", "b\n", "ba\n", "\n", "c\n"};
    std::mt19937 random(1990);
    for (int round = 0; round < 600; ++round) {
        const int kinds = 2 + static_cast<int>(random() % 5);
        const int longest = round % 20 == 0 ? 3000 : round % 4 == 0 ? 300 : 30;
        // A record only one side has, in about this share of its records.
        const unsigned ownShare = random() % 3 == 0 ? 4 + random() % 8 : 0;
        auto randomFile = [&](int records, const char* own) {
            std::vector<std::string> file;
            for (int k = 0; k < records; ++k) {
                file.push_back(ownShare && random() % ownShare == 0 ? own
                                                                    : kLines[random() % kinds]);
            }
            return file;
        };
        const std::vector<std::string> oldRecords =
            randomFile(static_cast<int>(random() % longest), "old\n");
        std::vector<std::string> newRecords;
        if (round % 3 == 0) {
            newRecords = randomFile(static_cast<int>(random() % longest), "new\n");
        } else {  // edited, on one side only every other round
            for (const std::string& record : oldRecords) {
                const unsigned roll = random() % 16;
                if (roll == 0 && round % 2) {
                    continue;
                }
                newRecords.push_back(record);
                if (roll == 1) {
                    newRecords.push_back(ownShare ? "new\n" : kLines[random() % kinds]);
                }
            }
        }
        std::string oldBytes;
        std::string newBytes;
        for (const std::string& record : oldRecords) {
            oldBytes += record;
        }
        for (const std::string& record : newRecords) {
            newBytes += record;
        }
        int result = 0;
        const std::vector<HunkRange> hunks = RunHunks(oldBytes, newBytes, result);
        ASSERT_EQ(result, 0);
        CRuleMarks marks{std::vector<char>(oldRecords.size(), 0),
                         std::vector<char>(newRecords.size(), 0)};
        for (const HunkRange& hunk : hunks) {
            std::fill_n(marks.deleted.begin() + hunk.oldStart, hunk.oldCount, 1);
            std::fill_n(marks.inserted.begin() + hunk.newStart, hunk.newCount, 1);
        }
        ASSERT_TRUE(marks == RuleScriptMarks(oldRecords, newRecords))
            << "round " << round << ": " << ::testing::PrintToString(oldBytes) << " -> "
            << ::testing::PrintToString(newBytes);
    }
}

TEST_F(XdiffTest, HunkFunctionGetsTheRangesOfTheText) {
    const struct {
        const char* why;
        std::string oldBytes;
        std::string newBytes;
        std::vector<HunkRange> hunks;
    } kCases[] = {
        {"one replaced record", "a\nb\nc\n", "a\nX\nc\n", {{1, 1, 1, 1}}},
        {"a deletion and an insertion apart",
         "a\nb\nc\nd\n",
         "a\nc\nd\ne\n",
         {{1, 1, 1, 0}, {4, 0, 3, 1}}},
        {"an insertion at the start", "b\n", "a\nb\n", {{0, 0, 0, 1}}},
        {"everything deleted", "a\nb\n", "", {{0, 2, 0, 0}}},
        {"equal files", "a\n", "a\n", {}},
        {"behind a common head", "h\nh\nh\nx\n", "h\nh\nh\ny\n", {{3, 1, 3, 1}}},
    };
    for (const auto& c : kCases) {
        int result = 0;
        EXPECT_EQ(RunHunks(c.oldBytes, c.newBytes, result), c.hunks) << c.why;
        EXPECT_EQ(result, 0) << c.why;
    }
    int result = 0;
    RunHunks("a\n", "b\n", result, [](long, long, long, long, void*) { return -1; });
    EXPECT_EQ(result, -1);
}

}  // namespace
