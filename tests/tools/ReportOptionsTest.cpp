#include "tools/report/ReportOptions.h"

#include <gtest/gtest.h>

namespace {

struct OptionsCase {
    std::vector<std::string> args;
    bool ok;
    bool showAll;
    ColorMode color;
    const char* oldName;
    const char* newName;
};

TEST(ReportOptionsTest, ReadsOptionsAndOperandsInAnyOrder) {
    const OptionsCase cases[] = {
        {{"a", "b"}, true, false, ColorMode::Auto, "a", "b"},
        {{"--all", "a", "--color=never", "b"}, true, true, ColorMode::Never, "a", "b"},
        {{"--color=always", "a", "b"}, true, false, ColorMode::Always, "a", "b"},
        {{"--color", "--color=auto", "a", "b"}, true, false, ColorMode::Auto, "a", "b"},
        {{"--", "--all", "-"}, true, false, ColorMode::Auto, "--all", "-"},  // names after --
        {{"", "b"}, true, false, ColorMode::Auto, "", "b"},  // empty names are the checks' job
        {{"a"}, true, false, ColorMode::Auto, "a", ""},
        {{}, true, false, ColorMode::Auto, "", ""},
        {{"--colour=never", "a", "b"}, false, false, ColorMode::Auto, "", ""},
        {{"--color=sometimes", "a", "b"}, false, false, ColorMode::Auto, "", ""},
        {{"-x", "a", "b"}, false, false, ColorMode::Auto, "", ""},
        {{"a", "b", "c"}, false, false, ColorMode::Auto, "", ""},
    };
    for (const OptionsCase& c : cases) {
        ReportOptions options;
        std::string error;
        const std::string where = ::testing::PrintToString(c.args);
        ASSERT_EQ(ParseReportArguments(c.args, options, error), c.ok) << where;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << where;
            continue;
        }
        EXPECT_EQ(options.showAll, c.showAll) << where;
        EXPECT_EQ(options.color, c.color) << where;
        EXPECT_EQ(options.oldName, c.oldName) << where;
        EXPECT_EQ(options.newName, c.newName) << where;
    }
}

}  // namespace
