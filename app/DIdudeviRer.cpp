#include "app/DIdudeviRer.h"

#include "app/DudadivDlg.h"
#include "app/GuiResources.h"
#include "textdiff/CharDiff.h"
#include "viewer/HelpDiffFrame.h"

DIdudeviRer::DIdudeviRer(int& argc, char** argv) : QApplication(argc, argv) {}

int DIdudeviRer::InitInstance() {
    InitGuiResources();
    setWindowIcon(AppIcon());
    InstallDiffAllocator();
    RunStartDialog();
    return 0;
}

void DIdudeviRer::RunStartDialog() {
    {
        CDudadivDlg dialog;
        dialog.exec();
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
