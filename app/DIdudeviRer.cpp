// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DIdudeviRer.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "app/CommandLine.h"
#include "app/ComparisonLaunch.h"
#include "app/DudadivDlg.h"
#include "app/GuiResources.h"
#include "app/ReleaseWindow.h"
#include "compare/Matching.h"
#include "loading/FailureMessage.h"
#include "loading/UserMessages.h"
#include "loading/WorkerThread.h"
#include "textdiff/CharDiff.h"
#include "tools/report/PrintableText.h"
#include "viewer/DiffOptionsSettings.h"
#include "viewer/HelpDiffFrame.h"

namespace {

const char* const kSettingsName = "orvdiff";
// How long the program's end waits for searches its windows stopped: they
// stop at their next check, and a search that does not is left to the exit.
constexpr std::chrono::milliseconds kSearchesEndWait(3000);
// Set in the environment by the tests of the command line: every window that a
// start from the command line shows is printed to stdout and closed once shown.
const char* const kAutoCloseVariable = "ORVDIFF_TEST_AUTOCLOSE";

bool AutoClose() {
    return qEnvironmentVariableIsSet(kAutoCloseVariable);
}

void PrintUsageError(const CCommandLine& line) {
    const QString problem =
        line.unknownOption.empty()
            ? QString::fromUtf8("больше двух имён файлов")
            : QString::fromUtf8("неизвестный параметр: ") +
                  QString::fromStdString(TerminalSafe(line.unknownOption));
    std::fputs(("orvdiff: " + problem + "\n\n").toUtf8().constData(), stderr);
    std::fputs(CommandLineUsage(), stderr);
}

void Print(const QString& line) {
    std::fputs((line + '\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The same box that the start dialog shows, with no dialog to own it.
void ShowFailure(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(CDudadivDlg::kErrorCaption), text,
                    QMessageBox::Ok);
    if (AutoClose()) {
        QTimer::singleShot(0, &box, [&box] {
            Print(QStringLiteral("message: ") + box.windowTitle() + QStringLiteral(": ") +
                  box.text());
            box.accept();
        });
    }
    box.exec();
}

}  // namespace

DIdudeviRer::DIdudeviRer(int& argc, char** argv) : QApplication(argc, argv) {}

int DIdudeviRer::InitInstance(const std::vector<std::string>& afterOptions) {
    setOrganizationName(QString::fromUtf8(kSettingsName));
    setApplicationName(QString::fromUtf8(kSettingsName));
    InitGuiResources();
    InstallQtTranslations();  // without them Qt's own texts stay English
    setWindowIcon(AppIcon());
    // The program ends when the start dialog does, not with its last window.
    setQuitOnLastWindowClosed(false);
    InstallDiffAllocator();

    std::vector<std::string> left;
    for (const QString& argument : arguments().mid(1)) {
        left.push_back(QFile::encodeName(argument).toStdString());
    }
    left.insert(left.end(), afterOptions.begin(), afterOptions.end());
    const CCommandLine line = ParseCommandLine(left);
    if (line.action != CCommandLine::Action::Start) {
        // --help and --version were answered before; anything else is a mistake.
        PrintUsageError(line);
        return EXIT_FAILED;
    }
    QStringList names;
    for (const std::string& name : line.names) {
        names << QFile::decodeName(QByteArray::fromStdString(name));
    }
    if (names.size() == 2) {
        return RunComparison(names.at(0), names.at(1));
    }
    // One name, as a file manager passes a single file: it becomes the old file.
    RunStartDialog(names.value(0));
    return EXIT_OK;
}

void DIdudeviRer::RunStartDialog(const QString& oldName) {
    {
        // Not QDialog::exec(): that would make the dialog application-modal and
        // block the comparison windows, which must stay usable beside it.
        CDudadivDlg dialog;
        if (!oldName.isEmpty()) {
            dialog.m_oldNameEdit->setText(oldName);
            dialog.m_newNameEdit->setFocus();
        }
        if (AutoClose()) {
            QTimer::singleShot(0, &dialog, [&dialog] {
                Print(QStringLiteral("dialog: ") + dialog.m_oldNameEdit->text() +
                      QStringLiteral(" | ") + dialog.m_newNameEdit->text());
                dialog.reject();
            });
        }
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        dialog.show();
        loop.exec();
    }
    CloseComparisonWindows();
}

int DIdudeviRer::RunComparison(const QString& oldName, const QString& newName) {
    if (const char* message = CheckFileNames(oldName.toStdString(), newName.toStdString())) {
        ShowFailure(QString::fromUtf8(message));
        return EXIT_FAILED;
    }
    if (AreReleaseFolders(oldName, newName)) {
        return RunRelease(oldName, newName);
    }
    QEventLoop loop;
    int status = EXIT_OK;
    QString failure;
    QPointer<CHelpDiffFrame> window;
    CComparisonLaunch launch(
        oldName, newName, CompareHelpUnder, nullptr,
        [&](CComparisonLaunch& done, CComparisonLaunch::Outcome outcome) {
            if (outcome.cancelled) {
                status = EXIT_CANCELLED;
            } else if (outcome.comparison) {
                try {
                    window = OpenComparisonWindow(std::move(outcome.comparison), done.GetFiles());
                } catch (...) {
                    failure = QString::fromStdString(FailureMessage(std::current_exception()));
                }
            } else {
                failure = outcome.failure;
            }
            if (window) {
                QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
                if (AutoClose()) {
                    QTimer::singleShot(0, window, [window] {
                        Print(QStringLiteral("window: ") + window->windowTitle());
                        window->close();
                    });
                }
            } else {
                loop.quit();
            }
        });
    launch.SetOptions(SavedDiffOptions());  // as the user set them aside last
    launch.Start();
    loop.exec();
    if (!failure.isEmpty()) {
        ShowFailure(failure);
        return EXIT_FAILED;
    }
    CloseComparisonWindows();
    return status;
}

int DIdudeviRer::RunRelease(const QString& oldDir, const QString& newDir) {
    QEventLoop loop;
    int status = EXIT_OK;
    // The release window and the comparison windows opened from it: the
    // program lives until the last of them is closed.
    auto windows = std::make_shared<QList<QPointer<QWidget>>>();
    const auto watch = [&loop, windows](QWidget* window) {
        windows->append(window);
        QObject::connect(window, &QObject::destroyed, &loop, [&loop, windows](QObject* gone) {
            // A widget tells of its end before its guards are cleared.
            windows->removeIf([gone](const QPointer<QWidget>& open) {
                return open.isNull() || open.data() == gone;
            });
            if (windows->isEmpty()) {
                loop.quit();
            }
        });
    };
    CReleaseWindow* release = OpenReleaseWindow(oldDir, newDir, CompareHelpUnder);
    release->SetMessageBox([](const QString&, const QString& text) { ShowFailure(text); });
    QObject::connect(release, &CReleaseWindow::Failed, &loop, [&status] { status = EXIT_FAILED; });
    QObject::connect(release, &CReleaseWindow::PairWindowOpened, &loop, watch);
    if (AutoClose()) {
        QObject::connect(release, &CReleaseWindow::WorkFinished, release, [release] {
            Print(QStringLiteral("window: ") + release->windowTitle());
            Print(QStringLiteral("counts: ") + release->GetCountsLabel()->text());
            release->close();
        });
    }
    watch(release);
    loop.exec();
    CloseComparisonWindows();
    return status;
}

void DIdudeviRer::CloseComparisonWindows() {
    // A window may own other windows (its toolbar's menu): deleting it deletes
    // them, so the windows are picked out before any is deleted.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<CHelpDiffFrame*>(window) || qobject_cast<CReleaseWindow*>(window)) {
            windows.append(window);
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        if (auto* frame = qobject_cast<CHelpDiffFrame*>(window.data())) {
            frame->SaveSettings();
        }
        delete window.data();
    }
    // A search for moves that a closed window stopped gets a moment to see it
    // and free what it holds, rather than run into the program's exit.
    WaitForDetachedThreads(kSearchesEndWait);
}
