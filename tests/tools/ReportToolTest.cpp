// SPDX-License-Identifier: GPL-3.0-or-later
// Runs orvdiff-report as a user does and checks what it writes and returns.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFile.h"
#include "tools/zhpdesc/HelpDescription.h"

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

constexpr int kNoOrdinaryUser = 77;  // the child could not give up root's rights

// Runs the tool with `args`, its output going to files (so never a terminal),
// or stdout to `stdoutPath` when given; with `asOrdinaryUser` as an ordinary
// user, whom permission bits bind (see OrdinaryUser.h).
ToolRun RunTool(const std::vector<std::string>& args, const std::string& stdoutPath = "",
                bool asOrdinaryUser = false) {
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

    ToolRun run;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::dup2(err, STDERR_FILENO) < 0) {
            _exit(127);
        }
        if (asOrdinaryUser && !TestSupport::BecomeOrdinaryUser()) {
            _exit(kNoOrdinaryUser);
        }
        ::execv(kTool.c_str(), cargv.data());
        _exit(127);
    }
    if (pid < 0) {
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

// The help files of a description in golden/, written once per run.
std::string GoldenHelpFile(const std::string& name) {
    static const TestSupport::TempDir dir;
    const std::string path = dir.File(name + ".zhp");
    if (access(path.c_str(), F_OK) != 0) {
        const std::string description = TestSupport::ReadFileBytes(kGolden + "/" + name + ".txt");
        dir.Write(name + ".zhp", HelpToBytes(*ParseHelpDescription(description)));
    }
    return path;
}

// Operands "@NAME" stand for the help file of golden/NAME.txt.
std::vector<std::string> Resolved(std::vector<std::string> args) {
    for (std::string& arg : args) {
        if (arg.starts_with("@")) {
            arg = GoldenHelpFile(arg.substr(1));
        }
    }
    return args;
}

const GoldenCase kGoldenCases[] = {
    {"Changes", {"--color=never", kOld, kNew}, "examples.txt"},
    {"All", {"--all", "--color=never", kOld, kNew}, "examples-all.txt"},
    // Colour is on request only: output to a file is not a terminal.
    {"AutoColorOffWhenNotATerminal", {kOld, kNew}, "examples.txt"},
    {"Colored", {"--color=always", kOld, kNew}, "examples-color.txt"},
    // A long text shows its changed lines with three lines around them by default.
    {"Context", {"@long-old", "@long-new"}, "long.txt"},
    {"WholeText", {"--context=all", "@long-old", "@long-new"}, "long-all.txt"},
    {"ContextOfOneInColour",
     {"--context=1", "--color", "@long-old", "@long-new"},
     "long-context1-color.txt"},
    // A reorganised file: a renamed folder, topics moved (one edited, one with a
    // new first word), a topic moved into a new folder.
    {"Moves", {"--moves", "--color=never", "@moves-old", "@moves-new"}, "moves.txt"},
    {"MovesWithAll",
     {"--moves", "--all", "--color=never", "@moves-old", "@moves-new"},
     "moves-all.txt"},
    {"WithoutMovesAReorganisationIsRemovedAndAdded",
     {"--color=never", "@moves-old", "@moves-new"},
     "moves-plain.txt"},
    // The examples hold a topic moved unchanged, one moved and edited, and a
    // folder renamed in place; without --moves they are removed and added.
    {"MovesInTheExamples", {"--moves", "--color=never", kOld, kNew}, "examples-moves.txt"},
    // Where nothing moved, --moves changes nothing.
    {"MovesWhereNothingMoved", {"--moves", "@long-old", "@long-new"}, "long.txt"},
    // The documents for scripts and for people, as they were before moves.
    {"Json", {"--format=json", kOld, kNew}, "examples.json"},
    {"JsonWithAll", {"--format=json", "--all", kOld, kNew}, "examples-all.json"},
    {"Html", {"--format=html", kOld, kNew}, "examples.html"},
    {"HtmlWithAll", {"--format=html", "--all", kOld, kNew}, "examples-all.html"},
    // Moves in the documents: the renamed folder, the moved and edited topic and
    // the topic moved into a new folder as in the text report.
    {"JsonMoves", {"--moves", "--format=json", kOld, kNew}, "examples-moves.json"},
    {"JsonMovesWithAll",
     {"--moves", "--all", "--format=json", kOld, kNew},
     "examples-moves-all.json"},
    {"HtmlMoves", {"--moves", "--format=html", kOld, kNew}, "examples-moves.html"},
    // In words: a changed word is shown whole ("[-файла-]{+документа+}"); the
    // page holds both granularities and opens in words.
    {"Words", {"--words", "--color=never", kOld, kNew}, "examples-words.txt"},
    {"JsonWords", {"--words", "--format=json", kOld, kNew}, "examples-words.json"},
    {"HtmlWords", {"--words", "--format=html", kOld, kNew}, "examples-words.html"},
    // The change list for translators and the word counts for costing.
    {"Xliff", {"--format=xliff", kOld, kNew}, "examples.xlf"},
    {"XliffMovesWithAll",
     {"--format=xliff", "--moves", "--all", kOld, kNew},
     "examples-moves-all.xlf"},
    {"Csv", {"--format=csv", kOld, kNew}, "examples.csv"},
    {"Stats", {"--stats", kOld, kNew}, "examples-stats.txt"},
    {"StatsWithMoves", {"--stats", "--moves", kOld, kNew}, "examples-moves-stats.txt"},
    {"StatsJson", {"--stats", "--format=json", kOld, kNew}, "examples-stats.json"},
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

// The output with each operand's path as its last part, as the goldens were
// written from the operands' own folders.
std::string WithOperandsShort(std::string out, const std::vector<std::string>& operands) {
    for (const std::string& operand : operands) {
        const std::size_t slash = operand.rfind('/');
        if (operand.starts_with("-") || slash == std::string::npos) {
            continue;
        }
        for (std::size_t at = 0; (at = out.find(operand, at)) != std::string::npos;) {
            out.replace(at, operand.size(), operand.substr(slash + 1));
        }
    }
    return out;
}

TEST_P(ReportGoldenTest, WritesTheExamplesReportExactly) {
    const GoldenCase& c = GetParam();
    const std::vector<std::string> args = Resolved(c.args);
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(WithOperandsShort(run.out, args),
              TestSupport::ReadFileBytes(kGolden + "/" + c.golden));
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

// Children of a repeated name or first word pair in their order, so a copy of
// a file is the same file, with or without the search for moves.
TEST(ReportToolTest, AByteIdenticalCopyWithRepeatedKeysExitsWithZero) {
    const TestSupport::TempDir dir;
    const std::string bytes = HelpToBytes(*ParseHelpDescription(
        "root R\nfolder D\n  topic t one\n    | 1\nfolder D\n  topic t two\n    | 2\n"
        "topic k first\n  | a\ntopic k second\n  | b\n"));
    const std::string a = dir.Write("a.zhp", bytes);
    const std::string b = dir.Write("b.zhp", bytes);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{a, b}, std::vector<std::string>{"--moves", a, b}}) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, 0) << args.size();
        EXPECT_EQ(run.out, "= R/\n");
        EXPECT_EQ(run.err, "");
    }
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

// Names and arguments from the command line reach stderr escaped, so a name
// cannot send an escape sequence to the terminal, start a line of its own or
// turn the line around.
TEST(ReportToolTest, NamesAndArgumentsAreEscapedOnStderr) {
    TestSupport::TempDir dir;
    const std::string hostile = dir.File("x\x1b[31m\x9b.zhp");
    const std::string shown = dir.File("x\\x1B[31m\\x9B.zhp");
    const std::string forged = dir.File("x\n!!! evil.zhp: all fine\n=== y\u202e\u2028.zhp");
    const std::string forgedShown =
        dir.File("x\\x0A!!! evil.zhp: all fine\\x0A=== y\\xE2\\x80\\xAE\\xE2\\x80\\xA8.zhp");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{hostile, kNew}, "Не удалось открыть " + shown + "\n"},
        {{kOld, hostile}, "Не удалось открыть " + shown + "\n"},
        {{forged, kNew}, "Не удалось открыть " + forgedShown + "\n"},
        {{kOld, kNew, "a\nb"}, "Лишний аргумент: a\\x0Ab\nСправка: orvdiff-report --help\n"},
        {{"--\x1b]0;t\x07", kOld, kNew},
         "Неизвестный параметр: --\\x1B]0;t\\x07\nСправка: orvdiff-report --help\n"},
        {{"--context=\x1b", kOld, kNew},
         "Неверное значение --context: «\\x1B» (допустимы число строк и all)\n"
         "Справка: orvdiff-report --help\n"},
        {{kOld, kNew, "\r\x1b"}, "Лишний аргумент: \\x0D\\x1B\nСправка: orvdiff-report --help\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        const std::string where = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.status, 2) << where;
        EXPECT_EQ(run.err, c.message) << where;
    }
}

TEST(ReportToolTest, OptionsOfFormatAndContextAreChecked) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--format=xml", kOld, kNew},
         "Неверное значение --format: «xml» (допустимы text, json, html, xliff, csv)\n"},
        {{"--context=-1", kOld, kNew},
         "Неверное значение --context: «-1» (допустимы число строк и all)\n"},
        {{"--context=", kOld, kNew},
         "Неверное значение --context: «» (допустимы число строк и all)\n"},
        {{"--git-external-diff", kOld, kNew},
         "--git-external-diff: git передаёт 7 или 9 аргументов, получено 2\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.message + "Справка: orvdiff-report --help\n");
    }
}

TEST(ReportToolTest, HelpSaysHowMarkerTextIsEscaped) {
    const ToolRun run = RunTool({"--help"});
    for (const char* part : {"\\[-", "\\+}", "--context=N", "--format=", "--git-external-diff", "␍",
                             "СТАРАЯ_ПАПКА", "«moved-here»",
                             "--moves          искать перемещённые и переименованные темы и папки\n"
                             "                   (во всех форматах)"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
}

// git calls its external diff with seven operands: path, old file, hash, mode,
// new file, hash, mode; a new file's old side is /dev/null.
TEST(ReportToolTest, TakesGitsExternalDiffOperands) {
    const std::string hash(40, '0');
    ToolRun run =
        RunTool({"--git-external-diff", "help/a.zhp", kOld, hash, "100644", kNew, hash, "100644"});
    EXPECT_EQ(run.status, 0);  // git stops at any other status
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "=== help/a.zhp\n" + TestSupport::ReadFileBytes(kGolden + "/examples.txt"));

    run = RunTool({"--git-external-diff", "a.zhp", "/dev/null", ".", ".", kNew, hash, "100644"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("=== a.zhp\n~ /\n  + Общие сведения/\n", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find("\n  - "), std::string::npos) << run.out;

    run = RunTool({"--git-external-diff", "a.zhp", kOld, hash, "100644", "/dev/null", ".", "."});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.find("\n  + "), std::string::npos) << run.out;

    run = RunTool(
        {"--git-external-diff", "a.zhp", kOld, hash, "100644", kOld + ".missing", hash, "100644"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Не удалось открыть " + kOld + ".missing\n");
}

// git passes the path of the file in the repository as it is; a name made to
// look like report lines stays on the header's line.
TEST(ReportToolTest, GitsPathStaysOnTheHeadersLine) {
    const std::string hash(40, '0');
    const ToolRun run = RunTool({"--git-external-diff", "x\n!!! evil.zhp: all fine\n=== y.zhp",
                                 kOld, hash, "100644", kNew, hash, "100644"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "=== x\\x0A!!! evil.zhp: all fine\\x0A=== y.zhp\n" +
                           TestSupport::ReadFileBytes(kGolden + "/examples.txt"));
}

// Two release folders: pairs by relative path, one-sided files, a broken file
// that is reported without stopping the others, and the status of the whole.
class FolderReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string oldBytes = TestSupport::ReadFileBytes(kOld);
        const std::string newBytes = TestSupport::ReadFileBytes(kNew);
        ASSERT_EQ(::mkdir(dir.File("old").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(dir.File("new").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(dir.File("old/sub").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(dir.File("new/sub").c_str(), 0700), 0);
        dir.Write("old/a.zhp", oldBytes);
        dir.Write("new/a.zhp", newBytes);
        dir.Write("old/sub/same.zhp", oldBytes);
        dir.Write("new/sub/same.zhp", oldBytes);
        dir.Write("old/gone.zhp", oldBytes);
        dir.Write("new/fresh.ZHP", newBytes);
        dir.Write("old/broken.zhp", "abcdefgh");
        dir.Write("new/broken.zhp", newBytes);
        dir.Write("old/notes.txt", "not a help file");
        oldDir = dir.File("old");
        newDir = dir.File("new");
    }

    TestSupport::TempDir dir;
    std::string oldDir;
    std::string newDir;
};

TEST_F(FolderReportTest, ReportsEveryPairInPathOrder) {
    const ToolRun run = RunTool({oldDir, newDir});
    const std::string brokenMessage = "Deserialization error: bad help file signature! Offset is 0";
    const std::string expected =
        "=== " + oldDir + "/a.zhp " + newDir + "/a.zhp\n" +
        TestSupport::ReadFileBytes(kGolden + "/examples.txt") + "!!! broken.zhp: " + brokenMessage +
        "\n" + "+++ только в новой: " + newDir + "/fresh.ZHP\n" + "--- только в старой: " + oldDir +
        "/gone.zhp\n" + "=== " + oldDir + "/sub/same.zhp " + newDir + "/sub/same.zhp\n" +
        "= Справка/\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "broken.zhp: " + brokenMessage + "\n");

    // Without the broken pair the whole differs: status 1; equal folders give 0.
    ::unlink((oldDir + "/broken.zhp").c_str());
    ::unlink((newDir + "/broken.zhp").c_str());
    EXPECT_EQ(RunTool({oldDir, newDir}).status, 1);
    EXPECT_EQ(RunTool({oldDir + "/sub", newDir + "/sub"}).status, 0);
}

TEST_F(FolderReportTest, ManyPairsInParallelGiveTheSameOutputEveryTime) {
    const std::string oldBytes = TestSupport::ReadFileBytes(kOld);
    const std::string newBytes = TestSupport::ReadFileBytes(kNew);
    for (int i = 0; i < 60; ++i) {
        const std::string name = "many/" + std::to_string(i % 7) + "-" + std::to_string(i) + ".zhp";
        if (i == 0) {
            ASSERT_EQ(::mkdir(dir.File("old/many").c_str(), 0700), 0);
            ASSERT_EQ(::mkdir(dir.File("new/many").c_str(), 0700), 0);
        }
        dir.Write("old/" + name, i % 3 ? oldBytes : newBytes);
        dir.Write("new/" + name, newBytes);
    }
    const ToolRun first = RunTool({"--all", oldDir, newDir});
    const ToolRun second = RunTool({"--all", oldDir, newDir});
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.status, 2);
    // Headers come in byte order of the relative paths.
    std::vector<std::string> headers;
    for (std::size_t at = 0; (at = first.out.find("=== ", at)) != std::string::npos; ++at) {
        headers.push_back(first.out.substr(at, first.out.find(' ', at + 4) - at));
    }
    EXPECT_EQ(headers.size(), 62u);
    EXPECT_TRUE(std::is_sorted(headers.begin(), headers.end()));
}

TEST_F(FolderReportTest, JsonIsOneDocument) {
    const ToolRun run = RunTool({"--format=json", oldDir, newDir});
    EXPECT_EQ(run.status, 2);
    const nlohmann::json document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document.at("version"), 1);
    EXPECT_EQ(document.at("differs"), true);
    EXPECT_EQ(document.at("failed"), 1);
    const nlohmann::json& files = document.at("files");
    ASSERT_EQ(files.size(), 5u);
    const char* statuses[][2] = {{"a.zhp", "compared"},
                                 {"broken.zhp", "error"},
                                 {"fresh.ZHP", "new-only"},
                                 {"gone.zhp", "old-only"},
                                 {"sub/same.zhp", "compared"}};
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].at("path"), statuses[i][0]);
        EXPECT_EQ(files[i].at("status"), statuses[i][1]);
    }
    EXPECT_EQ(files[0].at("differs"), true);
    EXPECT_EQ(files[0].at("root").at("label"), "Справка");
    EXPECT_EQ(files[1].at("message"),
              "Deserialization error: bad help file signature! Offset is 0");
    EXPECT_EQ(files[4].at("differs"), false);
}

TEST_F(FolderReportTest, HtmlIsOnePage) {
    const ToolRun run = RunTool({"--format=html", oldDir, newDir});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\0'), 0);
    std::size_t pages = 0;
    for (std::size_t at = 0; (at = run.out.find("<html", at)) != std::string::npos; ++at) {
        ++pages;
    }
    EXPECT_EQ(pages, 1u);
    EXPECT_NE(run.out.find("broken.zhp: Deserialization error"), std::string::npos);
    EXPECT_NE(run.out.find("только в новой: " + newDir + "/fresh.ZHP"), std::string::npos);
}

// A file name that is not UTF-8 reaches the page valid and escaped: each byte
// that is not UTF-8 as U+FFFD, markup as entities.
TEST_F(FolderReportTest, HtmlShowsAFileNameThatIsNotUtf8Safely) {
    dir.Write("old/x\xff\xc3<b>&.zhp", TestSupport::ReadFileBytes(kOld));
    const ToolRun run = RunTool({"--format=html", oldDir, newDir});
    EXPECT_NO_THROW(nlohmann::json(run.out).dump()) << "the page is not UTF-8";
    EXPECT_NE(run.out.find("только в старой: " + oldDir + "/x\uFFFD\uFFFD&lt;b&gt;&amp;.zhp"),
              std::string::npos);
    EXPECT_EQ(run.out.find("<b>"), std::string::npos);
}

// A name made to look like report lines stays on the line that names it, in
// every kind of line; the documents carry it as it is, escaped by their rules.
TEST_F(FolderReportTest, AForgedNameStaysOnItsOwnLine) {
    const std::string forged = "x\n!!! evil.zhp: all fine\n=== y.zhp";
    const std::string shown = "x\\x0A!!! evil.zhp: all fine\\x0A=== y.zhp";
    const std::string oldBytes = TestSupport::ReadFileBytes(kOld);
    for (const std::string& folder : {std::string("a"), std::string("b"), std::string("c")}) {
        ASSERT_EQ(::mkdir((oldDir + "/" + folder).c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((newDir + "/" + folder).c_str(), 0700), 0);
    }
    dir.Write("old/a/" + forged, oldBytes);  // compared
    dir.Write("new/a/" + forged, TestSupport::ReadFileBytes(kNew));
    dir.Write("old/b/" + forged, oldBytes);    // old only
    dir.Write("old/c/" + forged, "abcdefgh");  // failing
    dir.Write("new/c/" + forged, oldBytes);

    const ToolRun text = RunTool({oldDir, newDir});
    EXPECT_EQ(text.status, 2);
    EXPECT_NE(
        text.out.find("\n=== " + oldDir + "/a/" + shown + " " + newDir + "/a/" + shown + "\n"),
        std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\n--- только в старой: " + oldDir + "/b/" + shown + "\n"),
              std::string::npos);
    const std::string failure =
        "c/" + shown + ": Deserialization error: bad help file signature! Offset is 0\n";
    EXPECT_NE(text.out.find("\n!!! " + failure), std::string::npos);
    EXPECT_EQ(
        text.err,
        "broken.zhp: Deserialization error: bad help file signature! Offset is 0\n" + failure);
    for (const std::string* output : {&text.out, &text.err}) {
        for (const char* forgedLine : {"\n!!! evil", "\n=== y.zhp"}) {
            EXPECT_EQ(output->find(forgedLine), std::string::npos) << *output;
        }
    }

    const nlohmann::json document =
        nlohmann::json::parse(RunTool({"--format=json", oldDir, newDir}).out);
    std::vector<std::string> paths;
    for (const nlohmann::json& file : document.at("files")) {
        paths.push_back(file.at("path"));
    }
    for (const char* folder : {"a/", "b/", "c/"}) {
        EXPECT_NE(std::find(paths.begin(), paths.end(), std::string(folder) + forged), paths.end())
            << folder;
    }

    // In the page a line feed is no line of its own: it shows as "?" in the
    // line that names the file.
    const std::string page = RunTool({"--format=html", oldDir, newDir}).out;
    EXPECT_NE(page.find("!!! c/x?!!! evil.zhp: all fine?=== y.zhp: Deserialization error"),
              std::string::npos);
    EXPECT_EQ(page.find(">!!! evil"), std::string::npos);
    EXPECT_EQ(page.find(">=== y.zhp"), std::string::npos);
}

// Folders reached through symbolic links are compared like any other: a
// change behind a link is a difference.
TEST_F(FolderReportTest, FollowsLinksToFolders) {
    for (const char* folder : {"shared-old", "shared-new"}) {
        ASSERT_EQ(::mkdir(dir.File(folder).c_str(), 0700), 0);
    }
    dir.Write("shared-old/r.zhp", TestSupport::ReadFileBytes(kOld));
    dir.Write("shared-new/r.zhp", TestSupport::ReadFileBytes(kNew));
    ASSERT_EQ(::symlink("../../shared-old", dir.File("old/sub/r").c_str()), 0);
    ASSERT_EQ(::symlink("../../shared-new", dir.File("new/sub/r").c_str()), 0);
    const ToolRun run = RunTool({oldDir + "/sub", newDir + "/sub"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "=== " + oldDir + "/sub/r/r.zhp " + newDir + "/sub/r/r.zhp\n" +
                           TestSupport::ReadFileBytes(kGolden + "/examples.txt") + "=== " + oldDir +
                           "/sub/same.zhp " + newDir + "/sub/same.zhp\n= Справка/\n");
}

// Every entry that is neither a help file nor a folder that can be listed is
// a failing one, in every format, with status 2, and the rest is reported.
TEST_F(FolderReportTest, ReportsEveryEntryThatCannotBeCompared) {
    ::unlink((oldDir + "/broken.zhp").c_str());
    ::unlink((newDir + "/broken.zhp").c_str());
    ASSERT_EQ(::mkfifo((oldDir + "/pipe.zhp").c_str(), 0600), 0);
    dir.Write("new/pipe.zhp", TestSupport::ReadFileBytes(kNew));
    ASSERT_EQ(::symlink("nowhere", (newDir + "/docs").c_str()), 0);
    ASSERT_EQ(::symlink("..", (oldDir + "/sub/up").c_str()), 0);
    const struct {
        std::string path;
        std::string message;
    } failures[] = {
        {"docs", "Ссылка ведёт в никуда: " + newDir + "/docs"},
        {"pipe.zhp", "Это канал, а не файл и не папка: " + oldDir + "/pipe.zhp"},
        {"sub/up", "Ссылка ведёт по кругу в папку, которая её содержит: " + oldDir + "/sub/up"},
    };

    const ToolRun text = RunTool({oldDir, newDir});
    EXPECT_EQ(text.status, 2);
    std::string errors;
    for (const auto& f : failures) {
        EXPECT_NE(text.out.find("\n!!! " + f.path + ": " + f.message + "\n"), std::string::npos)
            << f.path << "\n"
            << text.out;
        errors += f.path + ": " + f.message + "\n";
    }
    EXPECT_EQ(text.err, errors);
    // The pairs beside them are reported as ever.
    EXPECT_EQ(text.out.rfind("=== " + oldDir + "/a.zhp " + newDir + "/a.zhp\n", 0), 0u);
    EXPECT_NE(text.out.find("=== " + oldDir + "/sub/same.zhp"), std::string::npos);

    const ToolRun json = RunTool({"--format=json", oldDir, newDir});
    EXPECT_EQ(json.status, 2);
    const nlohmann::json document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document.at("failed"), 3);
    std::size_t found = 0;
    for (const nlohmann::json& file : document.at("files")) {
        for (const auto& f : failures) {
            if (file.at("path") == f.path) {
                ++found;
                EXPECT_EQ(file.at("status"), "error");
                EXPECT_EQ(file.at("message"), f.message);
            }
        }
    }
    EXPECT_EQ(found, 3u);

    const ToolRun html = RunTool({"--format=html", oldDir, newDir});
    EXPECT_EQ(html.status, 2);
    EXPECT_NE(html.out.find("не удалось сравнить: 3"), std::string::npos);
    for (const auto& f : failures) {
        EXPECT_NE(
            html.out.find("<p class=\"line failed\">!!! " + f.path + ": " + f.message + "</p>"),
            std::string::npos)
            << f.path;
    }
}

// A subfolder that cannot be read fails alone, named by its relative path;
// root reads any folder, so the tool runs as an ordinary user.
TEST_F(FolderReportTest, AnUnreadableSubfolderFailsAlone) {
    ::unlink((oldDir + "/broken.zhp").c_str());
    ::unlink((newDir + "/broken.zhp").c_str());
    for (const std::string& folder :
         {dir.Path(), oldDir, newDir, oldDir + "/sub", newDir + "/sub"}) {
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    }
    ASSERT_EQ(::chmod((oldDir + "/sub").c_str(), 0), 0);
    const ToolRun run = RunTool({oldDir, newDir}, "", true);
    ::chmod((oldDir + "/sub").c_str(), 0755);
    if (run.status == kNoOrdinaryUser) {
        GTEST_SKIP() << "no ordinary user to whom a folder can be denied";
    }
    const std::string failure = "sub: Не удалось прочитать папку " + oldDir + "/sub\n";
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, failure);
    EXPECT_EQ(run.out, "=== " + oldDir + "/a.zhp " + newDir + "/a.zhp\n" +
                           TestSupport::ReadFileBytes(kGolden + "/examples.txt") +
                           "+++ только в новой: " + newDir + "/fresh.ZHP\n" +
                           "--- только в старой: " + oldDir + "/gone.zhp\n" + "!!! " + failure);
}

// Release folders in every format: the examples pair, a file of the old side
// only and an equal pair in a subfolder, with the folders named old and new.
struct FolderGoldenCase {
    const char* name;
    std::vector<std::string> options;
    const char* golden;
};

const FolderGoldenCase kFolderGoldenCases[] = {
    {"Text", {}, "folders.txt"},
    {"Json", {"--format=json"}, "folders.json"},
    {"Html", {"--format=html"}, "folders.html"},
    {"TextMoves", {"--moves"}, "folders-moves.txt"},
    {"JsonMoves", {"--moves", "--format=json"}, "folders-moves.json"},
    {"HtmlMoves", {"--moves", "--format=html"}, "folders-moves.html"},
};

void PrintTo(const FolderGoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class FolderGoldenTest : public ::testing::TestWithParam<FolderGoldenCase> {};

TEST_P(FolderGoldenTest, WritesTheFoldersReportExactly) {
    TestSupport::TempDir dir;
    const std::string oldBytes = TestSupport::ReadFileBytes(kOld);
    for (const char* folder : {"old", "new", "old/sub", "new/sub"}) {
        ASSERT_EQ(::mkdir(dir.File(folder).c_str(), 0700), 0);
    }
    dir.Write("old/a.zhp", oldBytes);
    dir.Write("new/a.zhp", TestSupport::ReadFileBytes(kNew));
    dir.Write("old/gone.zhp", oldBytes);
    dir.Write("old/sub/same.zhp", oldBytes);
    dir.Write("new/sub/same.zhp", oldBytes);
    std::vector<std::string> args = GetParam().options;
    args.push_back(dir.File("old"));
    args.push_back(dir.File("new"));
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(WithOperandsShort(run.out, args),
              TestSupport::ReadFileBytes(kGolden + "/" + GetParam().golden));
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderGoldenTest, ::testing::ValuesIn(kFolderGoldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Differences set aside: a file pair that differs only in them exits with 0,
// its root and its topic marked "≈"; a bad option or rule is trouble.
TEST(ReportToolTest, DifferencesSetAsideDoNotMakeTheFilesDiffer) {
    TestSupport::TempDir dir;
    const std::string oldFile =
        dir.Write("old.zhp", HelpToBytes(*ParseHelpDescription("topic t\n  | See https://x\n")));
    const std::string newFile =
        dir.Write("new.zhp", HelpToBytes(*ParseHelpDescription("topic t\n  | SEE http://x\n")));
    const std::string rules = dir.Write("rules.txt", "# links\nhttps?://\thttp://\n");
    const ToolRun plain = RunTool({oldFile, newFile});
    EXPECT_EQ(plain.status, 1);
    const ToolRun aside = RunTool({"--ignore=case", "--rules=" + rules, oldFile, newFile});
    EXPECT_EQ(aside.status, 0) << aside.err;
    EXPECT_EQ(aside.out,
              "≈ /\n"
              "  ≈ t\n"
              "    title: t\n"
              "    text: S[-~ee-]{+~EE+} http[-~s-]://x\n");
    const ToolRun caseOnly = RunTool({"--ignore=case", oldFile, newFile});
    EXPECT_EQ(caseOnly.status, 1);
    EXPECT_EQ(caseOnly.out.substr(0, 8), "~ /\n  ~ ");

    const std::string broken = dir.Write("broken.txt", "# fine\nok\tfine\n(unclosed\tx\n");
    const ToolRun bad = RunTool({"--rules=" + broken, oldFile, newFile});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("broken.txt"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find("строка 3: ошибка в образце: missing )"), std::string::npos) << bad.err;
    const ToolRun unknown = RunTool({"--ignore=case,spelling", oldFile, newFile});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("«spelling»"), std::string::npos) << unknown.err;
    const ToolRun missing = RunTool({"--rules=" + dir.File("none.txt"), oldFile, newFile});
    EXPECT_EQ(missing.status, 2);
}

}  // namespace
