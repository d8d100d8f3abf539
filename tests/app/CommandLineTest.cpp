// SPDX-License-Identifier: GPL-3.0-or-later
// The program started on two file names, also as git's difftool: run as a
// process under the offscreen platform, with the windows it shows printed and
// closed by the tests' environment switch.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/CommandLine.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

QProcessEnvironment TestEnvironment() {
    // The windows' settings go to a folder of the test's own, not the user's.
    static QTemporaryDir config;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ORVDIFF_TEST_AUTOCLOSE", "1");
    environment.insert("XDG_CONFIG_HOME", config.path());
    return environment;
}

ProcessRun RunProcess(const QString& program, const QStringList& arguments,
                      const QString& folder = QString(),
                      const QProcessEnvironment& environment = TestEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(program, arguments);
    ProcessRun run;
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "timed out: " << program.toStdString();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_old = Write("old.zhp", "topic T one\n  | old\n");
        m_new = Write("new.zhp", "topic T one\n  | new\n");
    }
    QString Write(const char* name, const char* description) {
        const QString path = m_dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary)
            << HelpToBytes(*ParseHelpDescription(description));
        return path;
    }
    ProcessRun Orvdiff(const QStringList& arguments) {
        return RunProcess(ORVDIFF_PROGRAM, arguments);
    }

    QTemporaryDir m_dir;
    QString m_old;
    QString m_new;
};

TEST_F(CommandLine, TwoNamesOpenTheirWindowAndEndWithIt) {
    const ProcessRun run = Orvdiff({m_old, m_new});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "window: Сравнение '" + m_old + "' и '" + m_new + "'\n");
}

TEST_F(CommandLine, DevNullIsAnEmptyHelpFile) {
    // As git's difftool names the missing side of an added or deleted file.
    for (const QStringList& names : {QStringList{"/dev/null", m_new}, {m_old, "/dev/null"}}) {
        const ProcessRun run = Orvdiff(names);
        EXPECT_EQ(run.status, 0) << run.out.toStdString();
        EXPECT_EQ(run.out, "window: Сравнение '" + names[0] + "' и '" + names[1] + "'\n");
    }
}

TEST_F(CommandLine, AFailureShowsTheDialogsMessageAndEndsWithTwo) {
    const QString missing = m_dir.filePath("missing.zhp");
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{missing, m_new}, "Не удалось открыть " + missing},
        {{m_old, m_old}, "Имена файлов должны быть разными"},
        {{"", m_new}, "Введите имя старого файла!"},
    };
    for (const Case& c : cases) {
        const ProcessRun run = Orvdiff(c.arguments);
        EXPECT_EQ(run.status, 2) << c.message.toStdString();
        EXPECT_EQ(run.out, "message: Ошибка: " + c.message + "\n");
    }
}

TEST_F(CommandLine, TwoFoldersOpenTheWindowOfTheirPairs) {
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("rel1") && QDir(m_dir.path()).mkpath("rel2"));
    const QString oldDir = m_dir.filePath("rel1");
    const QString newDir = m_dir.filePath("rel2");
    ASSERT_TRUE(QFile::copy(m_old, oldDir + "/a.zhp") && QFile::copy(m_new, newDir + "/a.zhp"));
    ASSERT_TRUE(QFile::copy(m_old, oldDir + "/b.zhp"));
    const ProcessRun run = Orvdiff({oldDir, newDir});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "window: Сравнение папок '" + oldDir + "' и '" + newDir +
                           "'\ncounts: Файлов: 2; изменено: 1, только в старой: 1\n");
}

TEST_F(CommandLine, OneNameOpensTheStartDialogWithIt) {
    // As a file manager passes one chosen file.
    const ProcessRun run = Orvdiff({m_old});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "dialog: " + m_old + " | \n");
}

TEST_F(CommandLine, HelpAndVersionAnswerWithoutADisplay) {
    // With X11 and no display any window, even a hidden one, would fail at once.
    QProcessEnvironment noDisplay = TestEnvironment();
    noDisplay.insert("QT_QPA_PLATFORM", "xcb");
    noDisplay.remove("DISPLAY");
    noDisplay.remove("WAYLAND_DISPLAY");
    const QString usage = QString::fromUtf8(CommandLineUsage());
    struct Case {
        QStringList arguments;
        QString out;
    };
    const Case cases[] = {
        {{"--help"}, usage},
        {{"-h", m_old}, usage},
        {{"-platform", "offscreen", "--help"}, usage},
        {{"--version"}, "orvdiff " ORVDIFF_VERSION "\n"},
    };
    for (const Case& c : cases) {
        const ProcessRun run = RunProcess(ORVDIFF_PROGRAM, c.arguments, QString(), noDisplay);
        EXPECT_EQ(run.status, 0) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.out, c.out) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

TEST_F(CommandLine, AMistakeShowsTheUsageOnStderrAndEndsWithTwo) {
    struct Case {
        QStringList arguments;
        QString problem;
    };
    const Case cases[] = {
        {{"--bogus"}, "orvdiff: неизвестный параметр: --bogus\n"},
        {{m_old, "-x", m_new}, "orvdiff: неизвестный параметр: -x\n"},
        // What reaches the terminal cannot move its cursor or recolour it.
        {{"--\x1b[31m"}, "orvdiff: неизвестный параметр: --\\x1B[31m\n"},
        {{"--a\u2028b\u202Ec"},
         "orvdiff: неизвестный параметр: --a\\xE2\\x80\\xA8b\\xE2\\x80\\xAEc\n"},
        // Nor forge a line of its own.
        {{"--x\n=== y.zhp"}, "orvdiff: неизвестный параметр: --x\\x0A=== y.zhp\n"},
        {{m_old, m_new, m_old}, "orvdiff: больше двух имён файлов\n"},
    };
    for (const Case& c : cases) {
        const ProcessRun run = Orvdiff(c.arguments);
        EXPECT_EQ(run.status, 2) << c.problem.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();  // no window, no dialog
        EXPECT_TRUE(run.err.contains(c.problem + "\n" + CommandLineUsage()))
            << run.err.toStdString();
    }
}

TEST_F(CommandLine, NamesThatBeginWithADashFollowTheEndOfOptions) {
    // "-style" is also an option of Qt's, which must not take it after "--".
    ASSERT_TRUE(QFile::copy(m_old, m_dir.filePath("-old.zhp")));
    ASSERT_TRUE(QFile::copy(m_new, m_dir.filePath("-style")));
    const ProcessRun run = RunProcess(ORVDIFF_PROGRAM, {"--", "-old.zhp", "-style"}, m_dir.path());
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "window: Сравнение '-old.zhp' и '-style'\n");
}

TEST_F(CommandLine, ServesAsGitsDifftool) {
    const QString git = QStandardPaths::findExecutable("git");
    if (git.isEmpty()) {
        GTEST_SKIP() << "git is not installed";
    }
    QTemporaryDir repo;
    ASSERT_TRUE(repo.isValid());
    QProcessEnvironment environment = TestEnvironment();
    // A repository of its own, untouched by the user's git settings.
    environment.insert("GIT_CONFIG_NOSYSTEM", "1");
    environment.insert("HOME", repo.path());
    environment.insert("GIT_AUTHOR_NAME", "t");
    environment.insert("GIT_AUTHOR_EMAIL", "t@example.invalid");
    environment.insert("GIT_COMMITTER_NAME", "t");
    environment.insert("GIT_COMMITTER_EMAIL", "t@example.invalid");
    const auto gitRun = [&](const QStringList& arguments) {
        const ProcessRun run = RunProcess(git, arguments, repo.path(), environment);
        EXPECT_EQ(run.status, 0) << arguments.join(' ').toStdString();
        return run;
    };
    gitRun({"init", "-q"});
    QFile::copy(m_old, repo.filePath("help.zhp"));
    gitRun({"add", "help.zhp"});
    gitRun({"commit", "-q", "-m", "old"});
    QFile::remove(repo.filePath("help.zhp"));
    QFile::copy(m_new, repo.filePath("help.zhp"));
    gitRun({"commit", "-q", "-a", "-m", "new"});

    // The two ways the README gives: -x, and a configured tool.
    const QString program = QString(ORVDIFF_PROGRAM);
    const ProcessRun byCommand = gitRun({"difftool", "-y", "-x", program, "HEAD~1", "HEAD"});
    gitRun({"config", "difftool.orvdiff.cmd", program + " \"$LOCAL\" \"$REMOTE\""});
    const ProcessRun byTool = gitRun({"difftool", "-y", "--tool=orvdiff", "HEAD~1", "HEAD"});
    for (const ProcessRun& run : {byCommand, byTool}) {
        // git hands over two temporary copies, each of which names the file.
        EXPECT_TRUE(run.out.startsWith("window: Сравнение '")) << run.out.toStdString();
        const QStringList names = run.out.trimmed().split("' и '");
        ASSERT_EQ(names.size(), 2) << run.out.toStdString();
        EXPECT_TRUE(names[0].contains("help")) << run.out.toStdString();
        EXPECT_TRUE(names[1].contains("help")) << run.out.toStdString();
        EXPECT_NE(names[0].mid(names[0].indexOf('\'')), names[1]);
    }
}

}  // namespace
