// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the GUI tests: a QApplication with the program's resources.
#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "app/GuiResources.h"
#include "loading/WorkerThread.h"
#include "textdiff/CharDiff.h"

namespace {
// Longer than any search of the tests' small files takes.
constexpr std::chrono::seconds kSearchesEndWait(120);
}  // namespace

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
    // Each test process keeps its settings to itself, starting with none.
    QTemporaryDir settings;
    QCoreApplication::setOrganizationName("orvdiff-tests");
    QCoreApplication::setApplicationName("orvdiff-tests");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    InitGuiResources();
    InstallDiffAllocator();
    const int failed = RUN_ALL_TESTS();
    // Searches for moves that closed windows stopped end on their own: what
    // they hold must be freed before the leak checker looks.
    WaitForDetachedThreads(kSearchesEndWait);
    return failed;
}
