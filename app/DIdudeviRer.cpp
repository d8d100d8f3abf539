#include "app/DIdudeviRer.h"

#include <QEventLoop>
#include <QPointer>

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
    // A window may own other windows (its toolbar's menu): deleting it deletes
    // them, so the windows are picked out before any is deleted.
    QList<QPointer<CHelpDiffFrame>> frames;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<CHelpDiffFrame*>(window)) {
            frames.append(frame);
        }
    }
    for (const QPointer<CHelpDiffFrame>& frame : frames) {
        delete frame.data();
    }
}
