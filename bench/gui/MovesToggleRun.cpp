// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the moves in an open comparison window and says what the user waits
// for: the search on its thread (and the longest the window goes without
// handling its events meanwhile), the tree laid out again, hiding and showing
// the moves again, and a jump from one end of a move to the other; then, in
// new windows, unchecking the moves and closing the window while a search
// runs.
//
//   bench_gui_moves OLD.zhp NEW.zhp
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/GuiResources.h"
#include "loading/HelpLoading.h"
#include "textdiff/CharDiff.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/MoveToggle.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWindowHeight = 600;
constexpr int kTickMs = 5;
// How long a search runs before it is stopped.
constexpr int kWhileSearchingMs = 200;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024;
        }
    }
    return 0;
}

std::unique_ptr<IOLib::Help> Load(const char* name) {
    std::string error;
    uint32_t length = 0;
    auto block = ReadWholeFile(name, length, error);
    auto help = block ? LoadHelp(std::move(block), length, error) : nullptr;
    if (!help) {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    return help;
}

// The first item in tree order that is an end of a move, making the entries
// of the folders on the way only.
QModelIndex FirstMoved(const CDiffTreeModel& model, const QModelIndex& parent) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (model.GetMoveItem(index).IsMoved()) {
            return index;
        }
    }
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex found = FirstMoved(model, model.index(row, 0, parent));
        if (found.isValid()) {
            return found;
        }
    }
    return QModelIndex();
}

// Runs `action` and the event loop until the tree is laid out again; the
// seconds until then, and the longest the loop went without a tick.
double UntilRelaid(CMoveToggle& toggle, const std::function<void()>& action, double& longestGap) {
    QEventLoop loop;
    bool relaid = false;
    const auto connection = QObject::connect(&toggle, &CMoveToggle::TreeRelaid, [&] {
        relaid = true;
        loop.quit();
    });
    Clock::time_point lastTick = Clock::now();
    longestGap = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, Seconds(now - lastTick));
        lastTick = now;
    });
    ticks.start(kTickMs);
    const Clock::time_point start = Clock::now();
    action();
    if (!relaid) {
        loop.exec();
    }
    const double taken = Seconds(Clock::now() - start);
    longestGap = std::max(longestGap, Seconds(Clock::now() - lastTick));
    QObject::disconnect(connection);
    return taken;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_gui_moves OLD.zhp NEW.zhp\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // headless unless told otherwise
    }
    QApplication app(argc, argv);
    QTemporaryDir settings;  // the user's own choice stays untouched
    QCoreApplication::setOrganizationName("orvdiff-bench");
    QCoreApplication::setApplicationName("orvdiff-bench");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    InitGuiResources();
    InstallDiffAllocator();

    auto oldHelp = Load(argv[1]);
    auto newHelp = oldHelp ? Load(argv[2]) : nullptr;
    if (!newHelp) {
        return 1;
    }
    auto frame = std::make_unique<CHelpDiffFrame>(std::move(oldHelp), std::move(newHelp));
    frame->Create("benchmark");
    frame->resize(CHelpDiffFrame::kFrameWidth, kWindowHeight);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get())) {
        std::fprintf(stderr, "the window was not exposed\n");
    }
    const double peakBefore = PeakMegabytes();
    CMoveToggle& toggle = *frame->GetMoveToggle();
    const CDiffTreeModel& model = *frame->GetTreeView()->GetDiffModel();

    double gap = 0;
    const double first = UntilRelaid(
        toggle, [&] { toggle.SetShowMoves(true); }, gap);
    const double peakAfter = PeakMegabytes();
    const CMoves& moves = *toggle.GetMoves();
    std::printf("moves found          %zu folders, %zu topics\n", moves.GetFolderMoves().size(),
                moves.GetTopicMoves().size());
    std::printf("search and relay     %7.3f s  (the window's longest pause meanwhile %.3f s)\n",
                first, gap);
    const double off = UntilRelaid(
        toggle, [&] { toggle.SetShowMoves(false); }, gap);
    std::printf("hiding the moves     %7.3f s\n", off);
    const double again = UntilRelaid(
        toggle, [&] { toggle.SetShowMoves(true); }, gap);
    std::printf("showing them again   %7.3f s\n", again);

    const QModelIndex moved = FirstMoved(model, model.GetRootIndex());
    if (moved.isValid()) {
        const std::size_t made = model.GetMadeCount();
        const Clock::time_point start = Clock::now();
        toggle.GoToCounterpart(moved);
        QCoreApplication::processEvents();
        std::printf("to the other end     %7.3f s  (%zu more entries made on the way)\n",
                    Seconds(Clock::now() - start), model.GetMadeCount() - made);
    }
    std::printf("peak resident        %.0f MB before the search, %.0f MB after (+%.1f %%)\n",
                peakBefore, peakAfter, 100 * (peakAfter - peakBefore) / peakBefore);

    // While a search runs: it is asked to stop, and nothing waits for it.
    const auto reopen = [&] {
        auto again = std::make_unique<CHelpDiffFrame>(Load(argv[1]), Load(argv[2]));
        again->Create("benchmark");
        again->show();
        again->GetMoveToggle()->SetShowMoves(true);
        QTest::qWait(kWhileSearchingMs);
        return again;
    };
    frame.reset();
    auto searching = reopen();
    const bool stillSearching = searching->GetMoveToggle()->IsSearching();
    const Clock::time_point unchecking = Clock::now();
    searching->GetMoveToggle()->SetShowMoves(false);
    std::printf("unchecking mid-search%7.3f s%s\n", Seconds(Clock::now() - unchecking),
                stillSearching ? "" : "  (the search had ended before)");
    searching.reset();
    searching = reopen();
    const Clock::time_point closing = Clock::now();
    searching.reset();
    std::printf("closing mid-search   %7.3f s\n", Seconds(Clock::now() - closing));
    return 0;
}
