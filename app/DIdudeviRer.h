#pragma once

#include <QApplication>

// The program: with no arguments (or one file name, for the old file) it lives
// exactly as long as its start dialog; given two file names it opens their
// comparison window at once and lives as long as that window.
class DIdudeviRer : public QApplication {
    Q_OBJECT

public:
    // Exit statuses of a comparison started from the command line.
    enum ExitStatus { EXIT_OK = 0, EXIT_CANCELLED = 1, EXIT_FAILED = 2 };

    DIdudeviRer(int& argc, char** argv);

    // Runs the start dialog, or with two file names their comparison window;
    // then closes every comparison window still open, without asking. Returns
    // the program's exit status.
    int InitInstance();

    // The part of InitInstance after the platform is set up; tests run it.
    // A given name stands in the old file's field at first.
    static void RunStartDialog(const QString& oldName = QString());
    // Compares two files with no start dialog: the window's life, or the
    // message of the first failure, then the exit status.
    static int RunComparison(const QString& oldName, const QString& newName);
    // Deletes every comparison window that is still open, keeping its settings.
    static void CloseComparisonWindows();
};
