#include "app/DIdudeviRer.h"

#include <QEventLoop>

#include "app/DudadivDlg.h"
#include "app/GuiResources.h"
#include "textdiff/CharDiff.h"
#include "viewer/HelpDiffFrame.h"

DIdudeviRer::DIdudeviRer(int& argc, char** argv) : QApplication(argc, argv) {}

int DIdudeviRer::InitInstance() {
    InitGuiResources();
    setWindowIcon(AppIcon());
    // The program ends when the start dialog does, not with its last window.
    setQuitOnLastWindowClosed(false);
    InstallDiffAllocator();
    RunStartDialog();
    return 0;
}

void DIdudeviRer::RunStartDialog() {
    {
        // Not QDialog::exec(): that would make the dialog application-modal and
        // block the comparison windows, which must stay usable beside it.
        CDudadivDlg dialog;
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        dialog.show();
        loop.exec();
    }
    CloseComparisonWindows();
}

void DIdudeviRer::CloseComparisonWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<CHelpDiffFrame*>(window)) {
            delete frame;
        }
    }
}
