// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the comparison window of two help files the way the start dialog does
// and says where the time and the memory go until the window is on screen:
// reading and parsing (both files at once), comparing, making the panes and
// filling the tree, showing.
//
//   bench_gui_open [--dialog] OLD.zhp NEW.zhp
//
// --dialog runs the whole launch through the start dialog's compare button
// instead (one number: time until the window is shown), as a cross-check that
// the steps add up to what a user waits for.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include "app/DIdudeviRer.h"
#include "app/DudadivDlg.h"
#include "app/GuiResources.h"
#include "compare/DiffWalk.h"
#include "loading/HelpPairLoading.h"
#include "textdiff/CharDiff.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/TopicFormView.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kMegabyte = 1e6;
constexpr int kWindowHeight = 600;  // what the program gives on a 900-pixel screen

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A field of /proc/self/status in bytes: VmRSS now, VmHWM the peak so far.
double StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0) {
            return std::stod(line.substr(length)) * 1024;
        }
    }
    return 0;
}

// The changed topic with the most bytes in its two texts, found through the
// model (which then holds every item), or an invalid index.
QModelIndex WorstTopic(const CDiffTreeModel& model, const QModelIndex& parent, std::size_t& worst) {
    QModelIndex found;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (const CTopicDiff* diff = model.GetItem(index).GetTopicRecord()) {
            const std::size_t size = diff->m_element->text.length + diff->m_newElement->text.length;
            if (size > worst) {
                worst = size;
                found = index;
            }
        }
        const QModelIndex below = WorstTopic(model, index, worst);
        found = below.isValid() ? below : found;
    }
    return found;
}

// Selects the worst changed topic and says how long until its merged text is shown.
void SelectWorstTopic(CHelpDiffFrame& frame) {
    CDudadivTreeView& tree = *frame.GetTreeView();
    std::size_t worst = 0;
    const QModelIndex index = WorstTopic(*tree.GetDiffModel(), QModelIndex(), worst);
    if (!index.isValid()) {
        std::printf("no changed topic to select\n");
        return;
    }
    // The same diff on a copy of the record first, to tell the diff from the view.
    const CTopicDiff copy(*tree.GetDiffModel()->GetItem(index).GetTopicRecord());
    const Clock::time_point diffStart = Clock::now();
    copy.GetScript(TOPIC_FIELD_TITLE, {});
    const double diffTime = Seconds(Clock::now() - diffStart);
    long regions = 0;
    for (int field = 0; field < TOPIC_FIELD_COUNT; ++field) {
        regions += static_cast<long>(copy.GetScript(field, {}).Runs().size());
    }
    const Clock::time_point start = Clock::now();
    tree.setCurrentIndex(tree.ViewIndex(index));
    QCoreApplication::processEvents();
    const double shown = Seconds(Clock::now() - start);
    auto* view = dynamic_cast<CTopicFormView*>(frame.GetRightView());
    const long characters =
        view ? static_cast<long>(view->GetField(IDC_TOPIC_TEXT)->toPlainText().size()) : -1;
    std::printf(
        "worst changed topic  %7.3f s  until shown (%zu bytes of texts, %ld regions, %ld merged "
        "characters; its diff alone %.3f s)\n",
        shown, worst, regions, characters, diffTime);
}

// Time from `start` to the window being exposed on the platform.
double ShowAndWait(CHelpDiffFrame& frame, Clock::time_point start) {
    frame.resize(CHelpDiffFrame::kFrameWidth, kWindowHeight);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame)) {
        std::fprintf(stderr, "the window was not exposed\n");
    }
    QCoreApplication::processEvents();
    return Seconds(Clock::now() - start);
}

int RunSteps(const char* oldName, const char* newName) {
    const double baseRss = StatusBytes("VmRSS:");
    const Clock::time_point start = Clock::now();
    std::string error;
    // Both files read and parsed at once, each Help taking over its block, as
    // the start dialog's launch does.
    CHelpPair pair;
    if (!LoadHelpPair(oldName, newName, pair, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto oldHelp = std::move(pair.oldHelp);
    auto newHelp = std::move(pair.newHelp);
    const Clock::time_point parsed = Clock::now();
    const double loadedRss = StatusBytes("VmRSS:");

    auto frame = std::make_unique<CHelpDiffFrame>(std::move(oldHelp), std::move(newHelp));
    const Clock::time_point compared = Clock::now();
    const double comparedRss = StatusBytes("VmRSS:");

    frame->Create("benchmark");
    const Clock::time_point filled = Clock::now();
    const double filledRss = StatusBytes("VmRSS:");

    const double total = ShowAndWait(*frame, start);
    const double shownRss = StatusBytes("VmRSS:");
    const double peak = StatusBytes("VmHWM:");

    long items = 0;
    WalkComparison(frame->GetRootDiff(), [&items](const CDiffItem&, int) { ++items; });
    const CDiffTreeModel& model = *frame->GetTreeView()->GetDiffModel();
    const long made = static_cast<long>(model.GetMadeCount());
    const double entryBytes = static_cast<double>(model.GetEntryBytes());
    SelectWorstTopic(*frame);
    const Clock::time_point closing = Clock::now();
    frame.reset();
    const double closeTime = Seconds(Clock::now() - closing);

    const double files = static_cast<double>(std::filesystem::file_size(oldName) +
                                             std::filesystem::file_size(newName)) /
                         kMegabyte;
    const double load = Seconds(parsed - start);
    const double compare = Seconds(compared - parsed);
    const double fill = Seconds(filled - compared);
    std::printf(
        "files: %.1f MB together, %ld tree items (%ld of them made by the model on opening)\n",
        files, items, made);
    std::printf("read and parse both  %7.3f s  (at once)\n", load);
    std::printf("compare              %7.3f s\n", compare);
    std::printf("panes and tree       %7.3f s  (%.0f%% of the wait; %.2f x load + compare)\n", fill,
                100 * fill / total, fill / (load + compare));
    std::printf("show until exposed   %7.3f s\n", total - Seconds(filled - start));
    std::printf("window shown after   %7.3f s\n", total);
    std::printf("closing the window   %7.3f s\n", closeTime);
    std::printf("resident: loaded %.0f MB, compared %.0f MB, tree %.0f MB, shown %.0f MB\n",
                (loadedRss - baseRss) / kMegabyte, (comparedRss - baseRss) / kMegabyte,
                (filledRss - baseRss) / kMegabyte, (shownRss - baseRss) / kMegabyte);
    std::printf(
        "tree adds %.0f MB resident (%.0f bytes per item); the model's entries %.1f MB (%.1f bytes "
        "per made entry); peak %.0f MB = %.2f x the files\n",
        (filledRss - comparedRss) / kMegabyte, (filledRss - comparedRss) / items,
        entryBytes / kMegabyte, made ? entryBytes / made : 0.0, peak / kMegabyte,
        peak / kMegabyte / files);
    return 0;
}

int RunDialog(const char* oldName, const char* newName) {
    CDudadivDlg dialog;
    dialog.SetMessageBox([](const QString&, const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    });
    dialog.m_oldNameEdit->setText(QString::fromLocal8Bit(oldName));
    dialog.m_newNameEdit->setText(QString::fromLocal8Bit(newName));
    const Clock::time_point start = Clock::now();
    dialog.OnCompare();
    // The launch runs on a thread of its own; its window comes with an event.
    constexpr int kEventWaitMs = 5;
    constexpr double kGiveUpSeconds = 120;
    CHelpDiffFrame* frame = nullptr;
    while (!frame && Seconds(Clock::now() - start) < kGiveUpSeconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kEventWaitMs);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<CHelpDiffFrame*>(window)) {
                frame = candidate;
            }
        }
    }
    if (!frame || !QTest::qWaitForWindowExposed(frame)) {
        return 1;
    }
    QCoreApplication::processEvents();
    std::printf("through the dialog: window shown after %.3f s, peak %.0f MB\n",
                Seconds(Clock::now() - start), StatusBytes("VmHWM:") / kMegabyte);
    DIdudeviRer::CloseComparisonWindows();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool throughDialog = argc == 4 && std::strcmp(argv[1], "--dialog") == 0;
    if (argc != 3 && !throughDialog) {
        std::fprintf(stderr, "usage: bench_gui_open [--dialog] OLD.zhp NEW.zhp\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    InitGuiResources();
    InstallDiffAllocator();
    return throughDialog ? RunDialog(argv[2], argv[3]) : RunSteps(argv[argc - 2], argv[argc - 1]);
}
