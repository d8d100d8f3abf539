// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the changed topic with the most bytes of text of two help files in the
// topic form, again and again, and says how long the form takes: until the
// events it causes are processed (what a user waits for before the text is
// there) and until the whole text is laid out; then the same side by side
// ("Рядом", whose rows are lined up once shown), and the time to scroll that
// from its top to its bottom by pages (Page Down in the new side's text).
//
//   bench_topic_form [--runs N] OLD.zhp NEW.zhp
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include "compare/DiffWalk.h"
#include "compare/Matching.h"
#include "loading/HelpLoading.h"
#include "textdiff/CharDiff.h"
#include "viewer/HelpTextEdit.h"
#include "viewer/SideBySideView.h"
#include "viewer/TopicFormView.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The processor time of this thread, which other processes on a busy machine
// do not stretch.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::unique_ptr<IOLib::Help> Load(const char* name) {
    std::string error;
    uint32_t length = 0;
    auto block = ReadWholeFile(name, length, error);
    auto help = block ? LoadHelp(std::move(block), length, error) : nullptr;
    if (!help) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    }
    return help;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 7;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: bench_topic_form [--runs N] OLD.zhp NEW.zhp\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    InstallDiffAllocator();
    auto oldHelp = Load(argv[first]);
    auto newHelp = oldHelp ? Load(argv[first + 1]) : nullptr;
    if (!newHelp) {
        return 2;
    }
    CFolderDiff root;
    CompareHelp(oldHelp.get(), newHelp.get(), root);
    const CTopicDiff* worst = nullptr;
    std::size_t worstSize = 0;
    WalkComparison(root, [&](const CDiffItem& item, int) {
        if (const CTopicDiff* diff = item.GetTopicRecord()) {
            const std::size_t size = diff->m_element->text.length + diff->m_newElement->text.length;
            if (size > worstSize) {
                worstSize = size;
                worst = diff;
            }
        }
    });
    if (!worst) {
        std::fprintf(stderr, "no changed topic\n");
        return 2;
    }
    const Clock::time_point diffStart = Clock::now();
    long regions = 0;
    for (int field = 0; field < TOPIC_FIELD_COUNT; ++field) {
        regions += static_cast<long>(worst->GetScript(field, {}).Runs().size());
    }
    const double diffTime = Seconds(Clock::now() - diffStart);

    CTopicFormView view;
    view.resize(900, 600);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)) {
        std::fprintf(stderr, "the view was not exposed\n");
    }
    QTextEdit& text = *view.GetField(IDC_TOPIC_TEXT);
    std::vector<double> shown;
    std::vector<double> laidOut;
    std::vector<double> shownCpu;
    std::vector<double> laidOutCpu;
    for (int run = 0; run < runs; ++run) {
        view.ShowTopic(nullptr, nullptr);
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        const double startCpu = ThreadSeconds();
        view.ShowTopic(&worst->GetScripts({}), nullptr);
        QCoreApplication::processEvents();
        shown.push_back(Seconds(Clock::now() - start));
        shownCpu.push_back(ThreadSeconds() - startCpu);
        text.document()->pageCount();  // finishes the layout
        laidOut.push_back(Seconds(Clock::now() - start));
        laidOutCpu.push_back(ThreadSeconds() - startCpu);
    }
    std::printf(
        "worst changed topic: %zu bytes of texts, %ld regions, %lld merged characters; its diff "
        "%.3f s\n",
        worstSize, regions, static_cast<long long>(text.toPlainText().size()), diffTime);
    std::printf("shown after      %7.3f s (processor %.3f s; medians of %d)\n", Median(shown),
                Median(shownCpu), runs);
    std::printf("laid out after   %7.3f s (processor %.3f s)\n", Median(laidOut),
                Median(laidOutCpu));

    // Side by side: the rows are lined up before the view is shown, so shown
    // is laid out.
    std::vector<double> side;
    std::vector<double> sideCpu;
    std::vector<double> scrolls;
    std::vector<double> longestPage;
    std::size_t pages = 0;
    for (int run = 0; run < runs; ++run) {
        view.ShowTopic(nullptr, nullptr);
        QCoreApplication::processEvents();
        const Clock::time_point start = Clock::now();
        const double startCpu = ThreadSeconds();
        view.ShowTopic(&worst->GetScripts({}), nullptr, TopicMode::SideBySide);
        QCoreApplication::processEvents();
        side.push_back(Seconds(Clock::now() - start));
        sideCpu.push_back(ThreadSeconds() - startCpu);

        CHelpTextEdit& right = *view.GetSideBySide()->GetText(TEXT_NEW);
        right.setFocus();
        QScrollBar& bar = *right.verticalScrollBar();
        pages = 0;
        double longest = 0;
        const Clock::time_point scrollStart = Clock::now();
        for (int before = -1; bar.value() != before;) {
            before = bar.value();
            const Clock::time_point pageStart = Clock::now();
            QTest::keyClick(&right, Qt::Key_PageDown);
            QCoreApplication::processEvents();  // the other side follows and both repaint
            longest = std::max(longest, Seconds(Clock::now() - pageStart));
            ++pages;
        }
        --pages;  // the last key moved nothing
        scrolls.push_back(Seconds(Clock::now() - scrollStart));
        longestPage.push_back(longest);
    }
    std::printf("side by side     %7.3f s (processor %.3f s), %zu rows\n", Median(side),
                Median(sideCpu), view.GetSideBySide()->GetRows().rows.size());
    std::printf("scrolled by %zu pages to the bottom in %.3f s (the longest page %.4f s)\n", pages,
                Median(scrolls), Median(longestPage));
    return 0;
}
