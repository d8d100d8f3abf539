// SPDX-License-Identifier: GPL-3.0-or-later
// The character diff failing while the report is written (the merged texts are
// made only then): memory running out, said in the program's words, and
// status 2, never an abort, for one pair and for release folders compared on
// several threads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "loading/UserMessages.h"
#include "tests/support/TempFile.h"
#include "textdiff/CharDiff.h"
#include "tools/report/ReportRun.h"
#include "xdiff/xdiff.h"

namespace {

const std::string kOld = ORVDIFF_EXAMPLES_DIR "/old.zhp";
const std::string kNew = ORVDIFF_EXAMPLES_DIR "/new.zhp";

struct ReportRunResult {
    int status = -1;
    std::string out;
    std::string err;
};

ReportRunResult RunWith(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    ReportRunResult run;
    run.status = RunReport(args, out, err, false);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Without an allocator every allocation of the engine fails, so every changed
// topic's diff runs out of memory.
class ReportDiffFailureTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { xdl_set_allocator(nullptr); }
    void TearDown() override { InstallDiffAllocator(); }
};

TEST_P(ReportDiffFailureTest, OnePairSaysMemoryRanOut) {
    const ReportRunResult run = RunWith({GetParam(), kOld, kNew});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, std::string(kOutOfMemoryMessage) + "\n");
}

TEST_P(ReportDiffFailureTest, ReleaseFoldersReportThePairAsFailed) {
    TestSupport::TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("old").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.File("new").c_str(), 0700), 0);
    const std::string oldBytes = TestSupport::ReadFileBytes(kOld);
    const std::string newBytes = TestSupport::ReadFileBytes(kNew);
    for (const char* name : {"a.zhp", "b.zhp", "c.zhp"}) {
        dir.Write(std::string("old/") + name, oldBytes);
        dir.Write(std::string("new/") + name, newBytes);
    }
    const ReportRunResult run = RunWith({GetParam(), dir.File("old"), dir.File("new")});
    EXPECT_EQ(run.status, 2);
    for (const char* name : {"a.zhp", "b.zhp", "c.zhp"}) {
        EXPECT_NE(run.err.find(name + std::string(": ") + kOutOfMemoryMessage + "\n"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.out.find(name), std::string::npos) << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ReportDiffFailureTest,
                         ::testing::Values("--format=text", "--format=json", "--format=html"));

}  // namespace
