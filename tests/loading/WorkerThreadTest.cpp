// SPDX-License-Identifier: GPL-3.0-or-later
// The worker thread that loads and compares: its stack, its result, its failures,
// and the deepest file the reader accepts, loaded and compared on it.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "compare/Matching.h"
#include "iolib/Help.h"
#include "loading/HelpPairLoading.h"
#include "loading/WorkerThread.h"
#include "tests/iolib/RecordBytes.h"
#include "tests/support/TempFile.h"
#include "textdiff/CharDiff.h"

namespace {

using namespace RecordBytes;

std::size_t CurrentStackSize() {
    pthread_attr_t attributes;
    EXPECT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    std::size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

TEST(WorkerThread, RunsOnAStackOfTheSizeAsked) {
    EXPECT_GE(RunWithStack(CurrentStackSize), kWorkerStackSize);
    EXPECT_GE(RunWithStack(CurrentStackSize, std::size_t(32) << 20), std::size_t(32) << 20);
}

TEST(WorkerThread, HandsBackWhatTheJobThrows) {
    EXPECT_THROW(RunWithStack([]() -> int { throw std::bad_alloc(); }), std::bad_alloc);
    // The character diff throws its message as text.
    try {
        RunWithStack([] { throw "error: diff failed"; });
        ADD_FAILURE() << "nothing thrown";
    } catch (const char* text) {
        EXPECT_STREQ(text, "error: diff failed");
    }
}

TEST(WorkerThread, TheCallerGoesOnWhileTheJobRuns) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    CBackgroundJob<std::string> job([released] {
        released.wait();
        return std::string("done");
    });
    EXPECT_FALSE(job.IsDone());
    release.set_value();
    EXPECT_EQ(job.Get(), "done");
}

TEST(WorkerThread, DestroyingARunningJobWaitsForIt) {
    bool finished = false;
    {
        CBackgroundJob<void> job([&finished] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
        });
    }
    EXPECT_TRUE(finished);
}

TEST(WorkerThread, AStackThatCannotBeHadIsRefused) {
    EXPECT_THROW(CStackThread([] {}, 1), std::system_error);  // below the minimum
}

// Folders nested `depth` levels below the root, the innermost holding one topic.
std::string NestedFile(unsigned depth, const std::string& innermostText) {
    std::string folder = Folder(depth, "level", 0, "", 1, Topic(1, "deep topic", innermostText));
    for (unsigned level = depth; level-- > 1;) {
        folder = Folder(level, "level", 1, folder, 0, "");
    }
    return Help(1, Folder(0, "", 1, folder, 0, ""));
}

CHelpPair LoadFiles(const std::string& oldName, const std::string& newName) {
    CHelpPair pair;
    std::string error;
    if (!LoadHelpPair(oldName, newName, pair, error)) {
        throw std::runtime_error(error);
    }
    return pair;
}

// The deepest valid pair, differing only in the innermost topic, so that the
// comparison descends through every level: loaded and compared on the worker,
// as the program's background comparison does.
TEST(WorkerThread, LoadsAndComparesTheDeepestValidFile) {
    InstallDiffAllocator();
    const unsigned depth = IOLib::HelpFolder::kMaxDepth;
    TestSupport::TempDir dir;
    const std::string oldName = dir.Write("old.zhp", NestedFile(depth, "old text"));
    const std::string newName = dir.Write("new.zhp", NestedFile(depth, "new text"));
    const std::string tooDeep = dir.Write("deeper.zhp", NestedFile(depth + 1, "x"));
    unsigned changedLevels = 0;
    const bool differs = RunWithStack([&] {
        CHelpPair pair = LoadFiles(oldName, newName);
        CFolderDiff root;
        const bool result = CompareHelp(pair.oldHelp.get(), pair.newHelp.get(), root);
        for (const CFolderDiff* record = &root; !record->m_changedGroups.empty();
             record = &record->m_changedGroups.front()) {
            ++changedLevels;
        }
        return result;
    });
    EXPECT_TRUE(differs);
    EXPECT_EQ(changedLevels, depth);
    // One level more is refused, on the worker as anywhere.
    EXPECT_THROW(RunWithStack([&] { return LoadFiles(oldName, tooDeep); }), std::runtime_error);
}

// A detached thread runs on its own, with the stack asked for; the end of a
// program can wait for it, and finds what its body held freed.
TEST(WorkerThread, ADetachedThreadEndsOnItsOwnAndCanBeWaitedFor) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto held = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = held;
    std::atomic<std::size_t> stack{0};
    StartDetachedThread(
        [held = std::move(held), released, &stack] {
            pthread_attr_t attributes;
            pthread_getattr_np(pthread_self(), &attributes);
            std::size_t size = 0;
            pthread_attr_getstacksize(&attributes, &size);
            pthread_attr_destroy(&attributes);
            stack = size;
            released.wait();
        },
        kWorkerStackSize);
    EXPECT_FALSE(WaitForDetachedThreads(std::chrono::milliseconds(20)));  // still running
    EXPECT_FALSE(watch.expired());
    release.set_value();
    EXPECT_TRUE(WaitForDetachedThreads(std::chrono::seconds(20)));
    EXPECT_TRUE(watch.expired());  // the body and what it held, freed before it counted as ended
    EXPECT_GE(stack.load(), kWorkerStackSize);
}

}  // namespace
