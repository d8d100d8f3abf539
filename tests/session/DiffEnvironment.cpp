// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>

#include "loading/WorkerThread.h"
#include "textdiff/CharDiff.h"

namespace {

// The diff engine needs its memory functions before the first diff, as at
// start-up; and the searches that ended sessions stopped end before the leak
// checker looks, as at the program's end.
class DiffEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallDiffAllocator(); }
    void TearDown() override { WaitForDetachedThreads(std::chrono::seconds(120)); }
};

[[maybe_unused]] ::testing::Environment* const kDiffEnvironment =
    ::testing::AddGlobalTestEnvironment(new DiffEnvironment);

}  // namespace
