// The main of the GUI tests: a QApplication with the program's resources.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/GuiResources.h"
#include "textdiff/CharDiff.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Test discovery lists the tests at build time, where there may be no display.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    InitGuiResources();
    InstallDiffAllocator();
    return RUN_ALL_TESTS();
}
