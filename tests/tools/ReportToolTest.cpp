// Runs orvdiff-report as a user does and checks what it writes and returns.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempFile.h"

namespace {

const std::string kTool = ORVDIFF_REPORT_TOOL;
const std::string kOld = std::string(ORVDIFF_EXAMPLES_DIR) + "/old.zhp";
const std::string kNew = std::string(ORVDIFF_EXAMPLES_DIR) + "/new.zhp";
const std::string kGolden = ORVDIFF_GOLDEN_DIR;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool with `args`, its output going to files (so never a terminal),
// or stdout to `stdoutPath` when given.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& stdoutPath = "") {
    TestSupport::TempDir dir;
    const std::string outPath = stdoutPath.empty() ? dir.File("out") : stdoutPath;
    const std::string errPath = dir.File("err");
    std::vector<std::string> argv{kTool};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) {
        cargv.push_back(a.data());
    }
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ToolRun run;
    const int spawned = posix_spawn(&pid, kTool.c_str(), &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << kTool;
        return run;
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    if (stdoutPath.empty()) {
        run.out = TestSupport::ReadFileBytes(outPath);
    }
    run.err = TestSupport::ReadFileBytes(errPath);
    return run;
}

struct GoldenCase {
    const char* name;
    std::vector<std::string> args;
    const char* golden;  // file in golden/
};

const GoldenCase kGoldenCases[] = {
    {"Changes", {"--color=never", kOld, kNew}, "examples.txt"},
    {"All", {"--all", "--color=never", kOld, kNew}, "examples-all.txt"},
    // Colour is on request only: output to a file is not a terminal.
    {"AutoColorOffWhenNotATerminal", {kOld, kNew}, "examples.txt"},
    {"Colored", {"--color=always", kOld, kNew}, "examples-color.txt"},
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ReportGoldenTest, WritesTheExamplesReportExactly) {
    const GoldenCase& c = GetParam();
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, TestSupport::ReadFileBytes(kGolden + "/" + c.golden));
}

INSTANTIATE_TEST_SUITE_P(Examples, ReportGoldenTest, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReportToolTest, EqualFilesExitWithZero) {
    // Another name of the same file passes the name check, as in the start dialog.
    const std::string sameFile = std::string(ORVDIFF_EXAMPLES_DIR) + "/./old.zhp";
    const ToolRun run = RunTool({kOld, sameFile});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "= Справка/\n");
    EXPECT_EQ(run.err, "");
}

TEST(ReportToolTest, HelpGoesToStdoutWithZero) {
    const ToolRun run = RunTool({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("Использование: orvdiff-report", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
}

// Every failure is one message on stderr, nothing on stdout, and status 2.
TEST(ReportToolTest, ReportsEachFailureWithTheProgramsMessage) {
    TestSupport::TempDir dir;
    const std::string empty = dir.Write("empty.zhp", "");
    const std::string badSignature = dir.Write("bad.zhp", "abcdefgh");
    const std::string missing = dir.File("missing.zhp");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "Введите имя старого файла!\n"},
        {{"", ""}, "Введите имя старого файла!\n"},
        {{kOld}, "Введите имя нового файла!\n"},
        {{kOld, ""}, "Введите имя нового файла!\n"},
        {{kOld, kOld}, "Имена файлов должны быть разными\n"},
        {{missing, kNew}, "Не удалось открыть " + missing + "\n"},
        {{kOld, missing}, "Не удалось открыть " + missing + "\n"},
        {{kOld, dir.Path()}, "Не удалось открыть " + dir.Path() + "\n"},
        // Both files are read before either is parsed.
        {{badSignature, missing}, "Не удалось открыть " + missing + "\n"},
        {{badSignature, empty}, "Deserialization error: bad help file signature! Offset is 0\n"},
        {{kOld, empty}, "Deserialization error! Offset is 0\n"},
        {{"--colour", kOld, kNew},
         "Неизвестный параметр: --colour\nСправка: orvdiff-report --help\n"},
        {{"--color=sometimes", kOld, kNew},
         "Неверное значение --color: «sometimes» (допустимы auto, always, never)\n"
         "Справка: orvdiff-report --help\n"},
        {{kOld, kNew, kNew}, "Лишний аргумент: " + kNew + "\nСправка: orvdiff-report --help\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        const std::string where = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.status, 2) << where;
        EXPECT_EQ(run.err, c.message) << where;
        EXPECT_EQ(run.out, "") << where;
    }
}

TEST(ReportToolTest, AFailedWriteIsTrouble) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const ToolRun run = RunTool({"--all", kOld, kNew}, "/dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Не удалось записать отчёт\n");
}

}  // namespace
