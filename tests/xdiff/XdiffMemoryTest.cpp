// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "tests/xdiff/CountingAllocator.h"
#include "tests/xdiff/XdiffHarness.h"

namespace {

TEST(XdiffMemoryFile, EmptyWriteStillYieldsBuffer) {
    InstallStandardAllocator();
    mmfile_t file = {};
    ASSERT_EQ(xdl_init_mmfile(&file, 8192, XDL_MMF_ATOMIC), 0);
    EXPECT_NE(xdl_mmfile_writeallocate(&file, 0), nullptr);
    xdl_free_mmfile(&file);
    xdl_free_mmfile(&file);  // freeing twice is harmless
}

TEST(XdiffMemoryFile, AtomicWriteLargerThanBlockIsContiguous) {
    InstallStandardAllocator();
    mmfile_t file = {};
    ASSERT_EQ(xdl_init_mmfile(&file, 16, XDL_MMF_ATOMIC), 0);
    auto* room = static_cast<char*>(xdl_mmfile_writeallocate(&file, 100));
    ASSERT_NE(room, nullptr);
    for (int k = 0; k < 100; ++k) {
        room[k] = static_cast<char>(k);  // the sanitizer build catches a short block
    }
    xdl_free_mmfile(&file);
}

TEST(XdiffMemoryFile, BadArgumentsAreRefused) {
    InstallStandardAllocator();
    mmfile_t file = {};
    EXPECT_EQ(xdl_init_mmfile(&file, 0, XDL_MMF_ATOMIC), -1);
    ASSERT_EQ(xdl_init_mmfile(&file, 8, XDL_MMF_ATOMIC), 0);
    EXPECT_EQ(xdl_mmfile_writeallocate(&file, -1), nullptr);
    xdl_free_mmfile(&file);
}

TEST(XdiffAllocator, NothingIsAllocatedWithoutOne) {
    xdl_set_allocator(nullptr);
    mmfile_t file = {};
    ASSERT_EQ(xdl_init_mmfile(&file, 8192, XDL_MMF_ATOMIC), 0);
    EXPECT_EQ(xdl_mmfile_writeallocate(&file, 0), nullptr);
    EXPECT_EQ(xdl_mmfile_writeallocate(&file, 10), nullptr);
    xdl_free_mmfile(&file);
    InstallStandardAllocator();
}

// The engine must survive every allocation failing, one point after another,
// and give back everything it took.
TEST(XdiffAllocator, FailureAtAnyPointFailsCleanly) {
    const std::string oldBytes = "a\nb\nc\nd\ne\nf\ng\n";
    const std::string newBytes = "a\nc\nX\nd\ne\nY\ng\nh\n";
    InstallStandardAllocator();
    const std::string expected = RunDiff(oldBytes, newBytes).output;

    CCountingAllocator allocator;
    for (long failFrom = 0;; ++failFrom) {
        allocator.Install(failFrom);
        DiffRun run = RunDiff(oldBytes, newBytes);
        EXPECT_EQ(allocator.Live(), 0) << "failing from allocation " << failFrom;
        if (!allocator.Failed()) {
            EXPECT_EQ(run.result, 0);
            EXPECT_EQ(run.output, expected);
            break;
        }
        EXPECT_NE(run.result, 0) << "failing from allocation " << failFrom;
    }
    InstallStandardAllocator();
}

}  // namespace
