// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <thread>
#include <vector>

#include "compare/ParallelFor.h"

namespace {

// How often each item of a loop was visited.
std::vector<int> Visits(std::size_t count, std::size_t worthAThread) {
    std::vector<std::atomic<int>> visits(count);
    ParallelFor(
        count, [&](std::size_t i) { visits[i].fetch_add(1, std::memory_order_relaxed); },
        worthAThread);
    std::vector<int> result;
    for (const auto& v : visits) {
        result.push_back(v.load());
    }
    return result;
}

TEST(ParallelForTest, EveryItemIsVisitedOnceWhateverTheSplit) {
    struct Case {
        std::size_t count;
        std::size_t worthAThread;
    } cases[] = {
        {0, 1}, {1, 1}, {2, 1}, {3, 1}, {17, 1}, {1000, 1}, {1000, 999}, {1000, 5000}, {100003, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, " << c.worthAThread << " a thread");
        EXPECT_EQ(Visits(c.count, c.worthAThread), std::vector<int>(c.count, 1));
    }
}

TEST(ParallelForTest, GatheredPartsComeInTheirOrder) {
    for (const std::size_t worthAThread : {std::size_t(1), std::size_t(1000)}) {
        // Part i makes i % 4 items, i * 10 + k for the k-th.
        const std::vector<int> gathered = GatherInParts<int>(
            500,
            [](std::size_t i, int* out) {
                const std::size_t made = i % 4;
                for (std::size_t k = 0; out && k < made; ++k) {
                    out[k] = int(i * 10 + k);
                }
                return made;
            },
            worthAThread);
        std::vector<int> expected;
        for (std::size_t i = 0; i < 500; ++i) {
            for (std::size_t k = 0; k < i % 4; ++k) {
                expected.push_back(int(i * 10 + k));
            }
        }
        EXPECT_EQ(gathered, expected);
    }
}

TEST(ParallelForTest, UsesOtherThreadsWhenThereAreCores) {
    if (CWorkerPool::Get().GetThreads() < 2) {
        GTEST_SKIP() << "one core";
    }
    // Items that wait until two threads are inside at once: a loop run on
    // the calling thread alone would never get there, so each gives up after
    // a while rather than hang.
    std::atomic<int> inside{0};
    std::atomic<bool> met{false};
    ParallelFor(
        64,
        [&](std::size_t) {
            inside.fetch_add(1);
            for (int spin = 0; spin < 2000 && !met; ++spin) {
                met = met || inside.load() >= 2;
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            inside.fetch_sub(1);
        },
        1);
    EXPECT_TRUE(met);
}

TEST(ParallelForTest, LoopsInsideLoopsAndLoopsOfSeveralThreadsAllFinish) {
    constexpr std::size_t kOuter = 24;
    constexpr std::size_t kInner = 5000;
    auto nested = [] {
        std::vector<std::atomic<int>> sums(kOuter);
        ParallelFor(
            kOuter,
            [&](std::size_t o) {
                ParallelFor(
                    kInner, [&](std::size_t) { sums[o].fetch_add(1); }, 64);
            },
            1);
        for (const auto& sum : sums) {
            EXPECT_EQ(sum.load(), int(kInner));
        }
    };
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back(nested);
    }
    nested();
    for (std::thread& caller : callers) {
        caller.join();
    }
}

TEST(ParallelForTest, AChildOfForkRunsItsLoopsOnItsOneThread) {
    Visits(1000, 1);  // the helpers are up
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const bool once = Visits(100000, 1) == std::vector<int>(100000, 1);
        _exit(once && CWorkerPool::Get().GetThreads() == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
