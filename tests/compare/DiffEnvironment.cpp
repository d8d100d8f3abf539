// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "textdiff/CharDiff.h"

namespace {

// The diff engine needs its memory functions before the first diff, as at start-up.
class DiffEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallDiffAllocator(); }
};

[[maybe_unused]] ::testing::Environment* const kDiffEnvironment =
    ::testing::AddGlobalTestEnvironment(new DiffEnvironment);

}  // namespace
