// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include <QApplication>

// The program: with no arguments (or one file name, for the old file) it lives
// exactly as long as its start dialog; given two file names it opens their
// comparison window at once and lives as long as that window.
class DIdudeviRer : public QApplication {
    Q_OBJECT

public:
    // Exit statuses of a comparison started from the command line.
    enum ExitStatus { EXIT_OK = 0, EXIT_CANCELLED = 1, EXIT_FAILED = 2 };

    // Qt takes its own options out of argv, which holds the arguments before "--".
    DIdudeviRer(int& argc, char** argv);

    // Runs the start dialog, or with two file names their comparison window;
    // then closes every comparison window still open, without asking. The
    // arguments are those Qt has left, then `afterOptions`: the "--" that ends
    // the options and the names after it, which Qt was not shown. An unknown
    // option or more than two names print the usage to stderr. Returns the
    // program's exit status.
    int InitInstance(const std::vector<std::string>& afterOptions = {});

    // The part of InitInstance after the platform is set up; tests run it.
    // A given name stands in the old file's field at first.
    static void RunStartDialog(const QString& oldName = QString());
    // Compares two files with no start dialog: the window's life, or the
    // message of the first failure, then the exit status.
    // Two folders are compared as release folders (RunRelease).
    static int RunComparison(const QString& oldName, const QString& newName);
    // The window of two release folders with no start dialog: the program lives
    // until it and every comparison window opened from it are closed; the exit
    // status is 2 when the folders could not be listed.
    static int RunRelease(const QString& oldDir, const QString& newDir);
    // Deletes every comparison window (and release folders' window) that is
    // still open, keeping the settings of the comparison windows.
    static void CloseComparisonWindows();
};
