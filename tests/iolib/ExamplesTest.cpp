// SPDX-License-Identifier: GPL-3.0-or-later
// The committed example files are what the writer makes from their descriptions.
#include <gtest/gtest.h>

#include <string>

#include "loading/HelpLoading.h"
#include "tests/support/TempFile.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

class Examples : public testing::TestWithParam<const char*> {};

TEST_P(Examples, HelpFileMatchesItsDescription) {
    const std::string base = std::string(ORVDIFF_EXAMPLES_DIR) + "/" + GetParam();
    const std::string written =
        HelpToBytes(*ParseHelpDescription(TestSupport::ReadFileBytes(base + ".txt")));
    const std::string committed = TestSupport::ReadFileBytes(base + ".zhp");
    EXPECT_EQ(written, committed) << "run: zhpwrite " << base << ".txt " << base << ".zhp";

    std::string error;
    EXPECT_TRUE(LoadHelp(reinterpret_cast<const unsigned char*>(committed.data()),
                         static_cast<uint32_t>(committed.size()), error))
        << error;
}

INSTANTIATE_TEST_SUITE_P(Pair, Examples, testing::Values("old", "new"));

}  // namespace
