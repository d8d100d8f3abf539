#pragma once

#include <QApplication>

// The program: it lives exactly as long as its start dialog.
class DIdudeviRer : public QApplication {
    Q_OBJECT

public:
    DIdudeviRer(int& argc, char** argv);

    // Runs the start dialog; when it ends, closes every comparison window still
    // open, without asking. Returns the program's exit status (always 0).
    int InitInstance();

    // The part of InitInstance after the platform is set up; tests run it.
    static void RunStartDialog();
    // Deletes every comparison window that is still open.
    static void CloseComparisonWindows();
};
