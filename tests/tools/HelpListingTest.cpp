// SPDX-License-Identifier: GPL-3.0-or-later
// The line-by-line listing of a help file that git compares.
#include <gtest/gtest.h>

#include "tools/zhpdesc/HelpDescription.h"

namespace {

TEST(HelpListing, EveryLineSaysWhereItIs) {
    const auto help = ParseHelpDescription(
        "help=3\nroot=4 Корень\n"
        "folder=1 A/B\n  folder C\n    topic=7 key rest of\\ttitle\n      | one\n      |\n"
        "      | two\\rthree\n  topic \\slead\n"
        "topic empty\n");
    EXPECT_EQ(ListHelp(*help),
              "help=3 root=4 Корень\n"
              "F=1 /A\\/B/\n"
              "F /A\\/B/C/\n"
              "T=7 /A\\/B/C/key rest of\\ttitle\n"
              "  /A\\/B/C/key | one\n"
              "  /A\\/B/C/key | \n"
              "  /A\\/B/C/key | two\\rthree\n"
              "T /A\\/B/\\slead\n"
              "T /empty\n");
}

}  // namespace
