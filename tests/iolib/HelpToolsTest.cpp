// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line tools around help files, run as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/iolib/RecordBytes.h"
#include "tests/support/TempFile.h"

namespace {

struct ToolRun {
    int exitCode;
    std::string output;  // standard output and standard error together
};

ToolRun Execute(const std::string& command) {
    ToolRun run{-1, {}};
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

TEST(HelpTools, WriteThenDescribeGivesTheDescriptionBack) {
    TestSupport::TempDir dir;
    const std::string description =
        "help=1\nroot=0\nfolder=5 Main\n  topic=7 1 Intro\n    | Hello\n";
    const std::string in = dir.Write("in.txt", description);
    const std::string out = dir.File("out.zhp");
    const ToolRun write = Execute(Quote(ZHPWRITE) + " " + Quote(in) + " " + Quote(out));
    ASSERT_EQ(write.exitCode, 0) << write.output;
    EXPECT_EQ(TestSupport::ReadFileBytes(out), RecordBytes::WorkedExample());

    const ToolRun describe = Execute(Quote(ZHPDESC) + " --tree " + Quote(out));
    EXPECT_EQ(describe.exitCode, 0);
    EXPECT_EQ(describe.output, description);
}

TEST(HelpTools, FailuresSayWhyAndWriteNothing) {
    TestSupport::TempDir dir;
    const std::string bad = dir.Write("bad.txt", "folder a\n\ttopic t\n");
    const std::string out = dir.File("out.zhp");
    const ToolRun write = Execute(Quote(ZHPWRITE) + " " + Quote(bad) + " " + Quote(out));
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(write.output, bad + ": line 2: tab in the indentation\n");
    EXPECT_FALSE(std::filesystem::exists(out));

    EXPECT_EQ(Execute(Quote(ZHPWRITE) + " " + Quote(bad)).exitCode, 2);

    const std::string cut = dir.Write("cut.zhp", RecordBytes::WorkedExample().substr(0, 48));
    const ToolRun describe = Execute(Quote(ZHPDESC) + " " + Quote(cut));
    EXPECT_EQ(describe.exitCode, 1);
    EXPECT_EQ(describe.output, "zhpdesc: Deserialization error! Offset is 46\n");

    // A name from outside reaches the terminal escaped.
    const ToolRun hostile = Execute(Quote(ZHPDESC) + " " + Quote(dir.File("x\x1b[31m.zhp")));
    EXPECT_EQ(hostile.output, "zhpdesc: Не удалось открыть " + dir.File("x\\x1B[31m.zhp") + "\n");
    const ToolRun hostileWrite =
        Execute(Quote(ZHPWRITE) + " " + Quote(dir.File("d\x1b[31m.txt")) + " " + Quote(out));
    EXPECT_EQ(hostileWrite.exitCode, 1);
    EXPECT_EQ(hostileWrite.output,
              "zhpwrite: cannot read " + dir.File("d\\x1B[31m.txt") + "\n");

    const ToolRun missing = Execute(Quote(ZHPDESC) + " " + Quote(dir.File("none.zhp")));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.output, "zhpdesc: Не удалось открыть " + dir.File("none.zhp") + "\n");
}

TEST(HelpTools, GeneratorIsDeterministicAndRefusesBadOptions) {
    TestSupport::TempDir dir;
    const std::string a = dir.File("a.zhp"), b = dir.File("b.zhp"), c = dir.File("c.zhp");
    const std::string generate = Quote(ZHPGEN) + " generate --seed 7 --topics 300 --folders 20 ";
    ASSERT_EQ(Execute(generate + Quote(a)).exitCode, 0);
    ASSERT_EQ(Execute(generate + Quote(b)).exitCode, 0);
    EXPECT_EQ(TestSupport::ReadFileBytes(a), TestSupport::ReadFileBytes(b));

    const ToolRun derive =
        Execute(Quote(ZHPGEN) + " derive --edit 10 --remove 10 --add 5 --rename 2 " + Quote(a) +
                " " + Quote(c));
    EXPECT_EQ(derive.exitCode, 0) << derive.output;
    EXPECT_NE(derive.output.find("30 edited, 30 removed, 15 added, 2 folders renamed"),
              std::string::npos)
        << derive.output;

    EXPECT_EQ(Execute(Quote(ZHPGEN) + " --help").exitCode, 0);
    EXPECT_EQ(Execute(Quote(ZHPGEN) + " generate --topics many " + Quote(c)).exitCode, 2);
    EXPECT_EQ(Execute(Quote(ZHPGEN) + " generate --colour red " + Quote(c)).exitCode, 2);
    EXPECT_EQ(Execute(Quote(ZHPGEN) + " derive --edit 200 " + Quote(a) + " " + Quote(c)).exitCode,
              1);
    EXPECT_EQ(
        Execute(Quote(ZHPGEN) + " derive " + Quote(dir.File("none")) + " " + Quote(c)).exitCode, 1);
}

}  // namespace
