// SPDX-License-Identifier: GPL-3.0-or-later
// Memory running out while loading says so, with the one message for it, and a
// read that fails keeps its own message. Each case runs in a child process whose
// address space is limited (setrlimit), so that the test process is untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "loading/HelpLoading.h"
#include "loading/UserMessages.h"
#include "tests/iolib/RecordBytes.h"
#include "tests/support/TempFile.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kLimitsWork = false;  // the sanitizers reserve terabytes of address space
#else
constexpr bool kLimitsWork = true;
#endif

constexpr rlim_t kHeadroom = rlim_t(192) << 20;

// The process's present address-space size, in bytes.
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

// Runs `check` in a child whose address space may grow by kHeadroom; the child's
// exit code is what `check` returns (0 for success).
int InLimitedChild(const std::function<int()>& check) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit limit{AddressSpaceInUse() + kHeadroom, AddressSpaceInUse() + kHeadroom};
        _exit(setrlimit(RLIMIT_AS, &limit) == 0 ? check() : 100);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

// A sparse file far larger than the child may allocate.
std::string HugeFile(TestSupport::TempDir& dir) {
    const std::string path = dir.File("huge.zhp");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const bool made = fd >= 0 && ::ftruncate(fd, off_t(1) << 30) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return made ? path : std::string();
}

// A valid file whose block fits the child but whose Help does not: millions of
// empty topics (6 bytes in the file, far more as records).
std::string ManyEmptyTopics(TestSupport::TempDir& dir) {
    constexpr uint32_t kTopics = 8'000'000;
    std::string topic = RecordBytes::Topic(1, "", "");
    std::string chunk;
    for (int i = 0; i < 100000; ++i) {
        chunk += topic;
    }
    const std::string path = dir.File("tiny-records.zhp");
    std::ofstream out(path, std::ios::binary);
    out << RecordBytes::Help(1, RecordBytes::Word(0) + RecordBytes::Short("") +
                                    RecordBytes::Word(0) + RecordBytes::Word(kTopics));
    for (uint32_t i = 0; i < kTopics / 100000; ++i) {
        out << chunk;
    }
    return out ? path : std::string();
}

TEST(OutOfMemory, ABlockThatCannotBeHadSaysMemoryRanOut) {
    if (!kLimitsWork) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizer";
    }
    TestSupport::TempDir dir;
    const std::string path = HugeFile(dir);
    if (path.empty()) {
        GTEST_SKIP() << "no sparse file of 1 GiB here";
    }
    EXPECT_EQ(InLimitedChild([&] {
                  uint32_t length = 0;
                  std::string error;
                  auto block = ReadWholeFile(path, length, error);
                  if (block) {
                      return 1;
                  }
                  return error == kOutOfMemoryMessage && length == (uint32_t(1) << 30) ? 0 : 2;
              }),
              0);
}

TEST(OutOfMemory, AHelpThatCannotBeMadeThrowsBadAlloc) {
    if (!kLimitsWork) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizer";
    }
    TestSupport::TempDir dir;
    const std::string path = ManyEmptyTopics(dir);
    ASSERT_FALSE(path.empty());
    for (const bool handOver : {true, false}) {
        SCOPED_TRACE(handOver ? "block handed over" : "block kept");
        EXPECT_EQ(InLimitedChild([&] {
                      uint32_t length = 0;
                      std::string error;
                      auto block = ReadWholeFile(path, length, error);
                      if (!block) {
                          return 1;  // the block alone must fit
                      }
                      try {
                          auto help = handOver ? LoadHelp(std::move(block), length, error)
                                               : LoadHelp(block.get(), length, error);
                          return 2;
                      } catch (const std::bad_alloc&) {
                          return 0;
                      }
                  }),
                  0);
    }
}

#ifdef ORVDIFF_REPORT_TOOL
// The report tool, run as a user runs it under a memory limit: exit code 2 and
// the message, whether the block or the Help cannot be had.
int RunReportLimited(const std::string& oldFile, const std::string& newFile, std::string& err) {
    TestSupport::TempDir dir;
    const std::string errFile = dir.File("stderr.txt");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit limit{kHeadroom + (rlim_t(64) << 20), kHeadroom + (rlim_t(64) << 20)};
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (fd < 0 || devNull < 0 || dup2(fd, STDERR_FILENO) < 0 ||
            dup2(devNull, STDOUT_FILENO) < 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
            _exit(100);
        }
        execl(ORVDIFF_REPORT_TOOL, ORVDIFF_REPORT_TOOL, oldFile.c_str(), newFile.c_str(),
              static_cast<char*>(nullptr));
        _exit(101);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(errFile);
    err.assign(std::istreambuf_iterator<char>(in), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

TEST(OutOfMemory, TheReportToolSaysMemoryRanOutAndExitsWith2) {
    if (!kLimitsWork) {
        GTEST_SKIP() << "address-space limits do not work under the sanitizer";
    }
    TestSupport::TempDir dir;
    const std::string small = dir.Write("small.zhp", RecordBytes::WorkedExample());
    const std::string huge = HugeFile(dir);
    const std::string tiny = ManyEmptyTopics(dir);
    ASSERT_FALSE(tiny.empty());
    for (const std::string& big : {huge, tiny}) {
        if (big.empty()) {
            continue;
        }
        SCOPED_TRACE(big);
        std::string err;
        EXPECT_EQ(RunReportLimited(small, big, err), 2);
        EXPECT_EQ(err, std::string(kOutOfMemoryMessage) + "\n");
    }
}
#endif

}  // namespace
