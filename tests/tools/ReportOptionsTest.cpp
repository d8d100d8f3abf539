// SPDX-License-Identifier: GPL-3.0-or-later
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

TEST(ReportOptionsTest, ReadsContextAndFormat) {
    const struct {
        std::vector<std::string> args;
        bool ok;
        int context;
        ReportFormat format;
    } cases[] = {
        {{"a", "b"}, true, 3, ReportFormat::Text},
        {{"--context=0", "a", "b"}, true, 0, ReportFormat::Text},
        {{"--context=12", "--format=json", "a", "b"}, true, 12, ReportFormat::Json},
        {{"--context=all", "--format=html", "a", "b"}, true, -1, ReportFormat::Html},
        {{"--format=text", "--format=html", "a", "b"}, true, 3, ReportFormat::Html},
        {{"--context=99999999999", "a", "b"}, false, 0, ReportFormat::Text},
        {{"--context=1x", "a", "b"}, false, 0, ReportFormat::Text},
        {{"--context", "a", "b"}, false, 0, ReportFormat::Text},
        {{"--format=JSON", "a", "b"}, false, 0, ReportFormat::Text},
    };
    for (const auto& c : cases) {
        ReportOptions options;
        std::string error;
        const std::string where = ::testing::PrintToString(c.args);
        ASSERT_EQ(ParseReportArguments(c.args, options, error), c.ok) << where;
        if (c.ok) {
            EXPECT_EQ(options.context, c.context) << where;
            EXPECT_EQ(options.format, c.format) << where;
        }
    }
}

// Characters unless --words asks for words, with every format and with git.
TEST(ReportOptionsTest, ReadsTheGranularity) {
    const struct {
        std::vector<std::string> args;
        DiffGranularity granularity;
    } cases[] = {
        {{"a", "b"}, DiffGranularity::Character},
        {{"--words", "a", "b"}, DiffGranularity::Word},
        {{"a", "--format=json", "--words", "b"}, DiffGranularity::Word},
        {{"--", "--words", "b"}, DiffGranularity::Character},  // a file named --words
        {{"--words", "--git-external-diff", "p", "o", "h", "m", "n", "h", "m"},
         DiffGranularity::Word},
    };
    for (const auto& c : cases) {
        ReportOptions options;
        std::string error;
        const std::string where = ::testing::PrintToString(c.args);
        ASSERT_TRUE(ParseReportArguments(c.args, options, error)) << where << ": " << error;
        EXPECT_EQ(options.diff.granularity, c.granularity) << where;
    }
}

// git's seven operands (nine for a rename): the path, then the two files at
// the second and the fifth place.
TEST(ReportOptionsTest, TakesGitsOperands) {
    ReportOptions options;
    std::string error;
    ASSERT_TRUE(ParseReportArguments(
        {"--git-external-diff", "p.zhp", "/tmp/o", "1111", "100644", "n.zhp", "2222", "100644"},
        options, error));
    EXPECT_EQ(options.gitPath, "p.zhp");
    EXPECT_EQ(options.oldName, "/tmp/o");
    EXPECT_EQ(options.newName, "n.zhp");
    ReportOptions renamed;
    ASSERT_TRUE(ParseReportArguments({"--git-external-diff", "p.zhp", "o", "1", "100644", "n", "2",
                                      "100644", "q.zhp", "similarity index 90%"},
                                     renamed, error));
    EXPECT_EQ(renamed.newName, "n");
    for (const std::size_t count : {0u, 2u, 6u, 8u, 10u}) {
        std::vector<std::string> args{"--git-external-diff"};
        args.resize(count + 1, "x");
        ReportOptions wrong;
        EXPECT_FALSE(ParseReportArguments(args, wrong, error)) << count;
    }
}

}  // namespace
