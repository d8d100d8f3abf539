// SPDX-License-Identifier: GPL-3.0-or-later
// Release folders where no worker thread can start: the pairs are compared on
// the calling thread and the report is the same as with workers. The child
// process that runs the report gets too little address space for a thread's
// stack (setrlimit), so that the test process is untouched; its threads ask for
// a stack larger than any that earlier threads left for reuse.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempFile.h"
#include "tools/report/ReportRun.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kLimitsWork = false;  // the sanitizers reserve terabytes of address space
#else
constexpr bool kLimitsWork = true;
#endif

// Room for the report of small files, not for a thread's stack.
constexpr rlim_t kHeadroom = rlim_t(3) << 20;
constexpr std::size_t kThreadStack = std::size_t(256) << 20;
constexpr int kThreadsStarted = 99;
constexpr int kEscaped = 98;  // the report let an exception out
constexpr int kNoLimit = 100;

const std::string kOld = ORVDIFF_EXAMPLES_DIR "/old.zhp";
const std::string kNew = ORVDIFF_EXAMPLES_DIR "/new.zhp";

rlim_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            return rlim_t(std::stoull(line.substr(7))) * 1024;
        }
    }
    return 0;
}

// Runs the report in a child where no thread can start; its output goes to
// `outPath`, and the child's exit code is the report's status.
int RunWithoutThreads(const std::vector<std::string>& args, const std::string& outPath) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        std::ostringstream out;
        std::ostringstream err;
        pthread_attr_t attributes;
        const rlim_t limit = AddressSpaceInUse() + kHeadroom;
        const rlimit space{limit, limit};
        if (pthread_attr_init(&attributes) != 0 ||
            pthread_attr_setstacksize(&attributes, kThreadStack) != 0 ||
            pthread_setattr_default_np(&attributes) != 0 || setrlimit(RLIMIT_AS, &space) != 0) {
            _exit(kNoLimit);
        }
        try {
            std::thread([] {}).join();
            _exit(kThreadsStarted);
        } catch (const std::system_error&) {
        }
        int status = kEscaped;
        try {
            status = RunReport(args, out, err, false);
        } catch (...) {
            _exit(kEscaped);
        }
        std::ofstream file(outPath, std::ios::binary);
        file << out.str() << err.str();
        file.close();
        _exit(file ? status : kNoLimit);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

class ReportFoldersWithoutThreadsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ReportFoldersWithoutThreadsTest, ComparesThePairsOnTheCallingThread) {
    if (!kLimitsWork) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizers";
    }
    TestSupport::TempDir dir;
    ASSERT_EQ(::mkdir(dir.File("old").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.File("new").c_str(), 0700), 0);
    const std::string oldBytes = TestSupport::ReadFileBytes(kOld);
    const std::string newBytes = TestSupport::ReadFileBytes(kNew);
    for (const char* name : {"a.zhp", "b.zhp", "c.zhp", "d.zhp"}) {
        dir.Write(std::string("old/") + name, oldBytes);
        dir.Write(std::string("new/") + name, newBytes);
    }
    dir.Write("old/broken.zhp", "abcdefgh");
    dir.Write("new/broken.zhp", newBytes);
    const std::vector<std::string> args{"--moves", GetParam(), dir.File("old"), dir.File("new")};

    std::ostringstream out;
    std::ostringstream err;
    const int status = RunReport(args, out, err, false);
    ASSERT_EQ(status, 2);

    const int childStatus = RunWithoutThreads(args, dir.File("report"));
    if (childStatus == kThreadsStarted) {
        GTEST_SKIP() << "a thread started within the limit";
    }
    EXPECT_EQ(childStatus, status);
    EXPECT_EQ(TestSupport::ReadFileBytes(dir.File("report")), out.str() + err.str());
}

INSTANTIATE_TEST_SUITE_P(Formats, ReportFoldersWithoutThreadsTest,
                         ::testing::Values("--format=text", "--format=json", "--format=html"));

}  // namespace
