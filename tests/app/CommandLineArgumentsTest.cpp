// SPDX-License-Identifier: GPL-3.0-or-later
// The program's arguments as ParseCommandLine reads them, before any window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

using Action = CCommandLine::Action;
using Arguments = std::vector<std::string>;

TEST(CommandLineArguments, DecideWhatTheProgramDoes) {
    struct Case {
        const char* proves;
        Arguments arguments;
        Action action;
        Arguments names;
        std::string unknownOption;
    };
    const Case cases[] = {
        {"no name: the start dialog", {}, Action::Start, {}, ""},
        {"one name: the start dialog with it", {"a.zhp"}, Action::Start, {"a.zhp"}, ""},
        {"two names: their comparison", {"a", "b"}, Action::Start, {"a", "b"}, ""},
        {"three names are too many", {"a", "b", "c"}, Action::BadUsage, {"a", "b", "c"}, ""},
        {"--help", {"--help"}, Action::Help, {}, ""},
        {"-h, with names beside it", {"a", "-h", "b"}, Action::Help, {"a", "b"}, ""},
        {"--version", {"--version"}, Action::Version, {}, ""},
        {"help wins over version", {"--version", "--help"}, Action::Help, {}, ""},
        // Qt's own options are still there when --help is first looked for.
        {"help wins over an unknown option",
         {"-style", "x", "--help"},
         Action::Help,
         {"x"},
         "-style"},
        {"version wins over an unknown option",
         {"--bogus", "--version"},
         Action::Version,
         {},
         "--bogus"},
        {"an unknown long option", {"--bogus", "a"}, Action::BadUsage, {"a"}, "--bogus"},
        {"an unknown short option", {"a", "-x", "b"}, Action::BadUsage, {"a", "b"}, "-x"},
        {"the first unknown option is named", {"--one", "--two"}, Action::BadUsage, {}, "--one"},
        {"no option is exact by prefix", {"--hel"}, Action::BadUsage, {}, "--hel"},
        {"after -- every argument is a name",
         {"--", "-old.zhp", "--help"},
         Action::Start,
         {"-old.zhp", "--help"},
         ""},
        {"a second -- is a name", {"a", "--", "--"}, Action::Start, {"a", "--"}, ""},
        {"names after -- still count",
         {"a", "--", "b", "c"},
         Action::BadUsage,
         {"a", "b", "c"},
         ""},
        {"a lone - and an empty name are names", {"-", ""}, Action::Start, {"-", ""}, ""},
    };
    for (const Case& c : cases) {
        const CCommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action) << c.proves;
        EXPECT_EQ(line.names, c.names) << c.proves;
        EXPECT_EQ(line.unknownOption, c.unknownOption) << c.proves;
    }
}

TEST(CommandLineArguments, QtIsShownOnlyWhatComesBeforeTheEndOfOptions) {
    struct Case {
        std::vector<const char*> argv;
        int end;
    };
    const Case cases[] = {
        {{"orvdiff"}, 1},
        {{"orvdiff", "a", "b"}, 3},
        {{"orvdiff", "-style", "fusion", "--", "-style"}, 3},
        {{"orvdiff", "--", "a", "--"}, 1},
        // The program's own name is never the end of the options.
        {{"--", "a"}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OptionsEnd(static_cast<int>(c.argv.size()), c.argv.data()), c.end)
            << c.argv.size() << " arguments";
    }
}

}  // namespace
