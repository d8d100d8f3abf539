// SPDX-License-Identifier: GPL-3.0-or-later
// The tools of the comparison window on a large pair: how long "only the
// differences" and "expand the changes" take, a search of the labels and of
// the texts, the steps of "next change", and one step to a one-character
// change made in a 64 KiB text of the new file.
//
//   bench_gui_nav OLD.zhp NEW.zhp
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include "app/GuiResources.h"
#include "compare/DiffCounts.h"
#include "compare/Matching.h"
#include "loading/HelpLoading.h"
#include "session/ChangeNavigator.h"
#include "textdiff/CharDiff.h"
#include "viewer/DiffFilterProxy.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/FrameTools.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/TopicFormView.h"
#include "viewer/TreeSearchBar.h"

namespace {

// How many changed topics are shown side by side one after another.
constexpr std::size_t kSideBySideTopics = 300;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

template <class F>
double Time(F&& step) {
    const Clock::time_point start = Clock::now();
    step();
    QCoreApplication::processEvents();
    return Seconds(Clock::now() - start);
}

std::unique_ptr<IOLib::Help> Load(const char* name) {
    std::string error;
    uint32_t length = 0;
    auto block = ReadWholeFile(name, length, error);
    auto help = block ? LoadHelp(block.get(), length, error) : nullptr;
    if (!help) {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    return help;
}

// An unchanged topic of at least 60 KiB below a folder record: the new file's.
IOLib::Topic* LongUnchangedTopic(const CFolderDiff& root) {
    IOLib::Topic* found = nullptr;
    WalkComparison(root, [&](const CDiffItem& item, int) {
        if (found) {
            return false;
        }
        if (const CFolderDiff* record = item.GetFolderRecord()) {
            for (IOLib::Topic* topic : record->m_sameElements) {
                if (topic->text.length >= 60 * 1024) {
                    found = topic;
                    return false;
                }
            }
            return true;
        }
        return false;
    });
    return found;
}

// The source index of the item standing on `object`, found through the records only.
QModelIndex SourceIndexOf(const CDiffTreeModel& model, const QModelIndex& parent,
                          const void* object) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const CDiffItem item = model.GetItem(index);
        if (item.GetObject() == object) {
            return index;
        }
        if (item.GetKind() == DiffItemKind::FolderRecord) {
            const QModelIndex below = SourceIndexOf(model, index, object);
            if (below.isValid()) {
                return below;
            }
        }
    }
    return QModelIndex();
}

void Search(CFrameTools& tools, const char* what, const QString& text, bool texts) {
    CTreeSearchBar& bar = *tools.GetSearchBar();
    tools.OpenSearch();
    bar.GetTextsOption()->blockSignals(true);
    bar.GetTextsOption()->setChecked(texts);
    bar.GetTextsOption()->blockSignals(false);
    bar.GetField()->blockSignals(true);
    bar.GetField()->setText(text);
    bar.GetField()->blockSignals(false);
    const double seconds = Time([&] { tools.RunSearch(); });
    std::printf("search %-6s %-22s %7.3f s  %s\n", texts ? "texts" : "labels", what, seconds,
                bar.GetFoundLabel()->text().toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_gui_nav OLD.zhp NEW.zhp\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    InitGuiResources();
    InstallDiffAllocator();

    auto oldHelp = Load(argv[1]);
    auto newHelp = Load(argv[2]);
    if (!oldHelp || !newHelp) {
        return 1;
    }
    // One character changed in the middle of a long text that was unchanged.
    IOLib::Topic* edited = nullptr;
    {
        CFolderDiff first;
        CompareHelp(oldHelp.get(), newHelp.get(), first);
        edited = LongUnchangedTopic(first);
    }
    if (edited) {
        std::string text(edited->text.View());
        const std::size_t middle = text.size() / 2;
        text[middle] = text[middle] == '#' ? '%' : '#';
        edited->text.Assign(text);
    }

    CHelpDiffFrame frame(std::move(oldHelp), std::move(newHelp));
    const double create = Time([&] { frame.Create("benchmark"); });
    const Clock::time_point countsStart = Clock::now();
    const CComparisonCounts counts(frame.GetRootDiff());
    const double countsTime = Seconds(Clock::now() - countsStart);
    frame.resize(CHelpDiffFrame::kFrameWidth, 600);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame)) {
        std::fprintf(stderr, "the window was not exposed\n");
    }
    QCoreApplication::processEvents();
    CFrameTools& tools = *frame.GetTools();
    CDudadivTreeView& tree = *frame.GetTreeView();
    long items = 0;
    WalkComparison(frame.GetRootDiff(), [&items](const CDiffItem&, int) { ++items; });
    const CDiffCounts& totals = counts.GetTotals();
    std::printf(
        "%ld items; changed %zu, removed %zu, added %zu topics; %zu changed, %zu removed, "
        "%zu added folders\n",
        items, totals.changedTopics, totals.removedTopics, totals.addedTopics,
        totals.changedFolders, totals.removedFolders, totals.addedFolders);
    std::printf("panes, tree and tools %7.3f s (of which the counts pass %.3f s)\n", create,
                countsTime);

    std::printf("only differences on   %7.3f s  (root expanded)\n",
                Time([&] { tools.SetOnlyDifferences(true); }));
    std::printf("only differences off  %7.3f s\n", Time([&] { tools.SetOnlyDifferences(false); }));
    std::printf("expand changes        %7.3f s\n", Time([&] { tools.ExpandChanges(); }));
    std::printf("only differences on   %7.3f s  (every change expanded)\n",
                Time([&] { tools.SetOnlyDifferences(true); }));
    std::printf("expand changes        %7.3f s  (only differences)\n",
                Time([&] { tools.ExpandChanges(); }));
    std::printf("only differences off  %7.3f s\n", Time([&] { tools.SetOnlyDifferences(false); }));
    std::printf("model entries made: %zu of %ld\n", tree.GetDiffModel()->GetMadeCount(), items);

    tree.setCurrentIndex(tree.ViewIndex(tree.GetDiffModel()->GetRootIndex()));
    std::vector<double> steps;
    for (int i = 0; i < 300; ++i) {
        steps.push_back(Time([&] { tools.NextChange(); }));
    }
    std::sort(steps.begin(), steps.end());
    std::printf("next change, 300 steps from the top: median %.4f s, slowest %.4f s\n",
                steps[steps.size() / 2], steps.back());

    Search(tools, "one letter", QString::fromUtf8("О"), false);
    Search(tools, "nothing", QString::fromUtf8("щщщщщ"), false);
    Search(tools, "one letter", QString::fromUtf8("О"), true);
    Search(tools, "two letters", QString::fromUtf8("ТЬ"), true);
    Search(tools, "nothing", QString::fromUtf8("щщщщщ"), true);
    std::printf("close the search      %7.3f s\n", Time([&] {
                    tools.GetSearchBar()->GetField()->clear();
                    tools.RunSearch();
                }));

    // Side by side: changed topics one after another, each shown once its
    // rows are lined up and the events it caused are handled.
    CComparisonSession& session = frame.GetSession();
    std::vector<ItemNode> changed;
    for (ItemNode at = tools.GetNavigator().FindStop(kNoNode, true);
         at != kNoNode && changed.size() < kSideBySideTopics;
         at = tools.GetNavigator().FindStop(at, true)) {
        if (session.GetTree().GetItem(at).GetTopicRecord()) {
            changed.push_back(at);
        }
    }
    if (!changed.empty()) {
        session.Select(changed.front());
        session.SetMode(TopicMode::SideBySide);
        QCoreApplication::processEvents();
        std::vector<std::pair<double, std::uint32_t>> shown;  // seconds and text bytes
        for (std::size_t i = 1; i < changed.size(); ++i) {
            const double seconds = Time([&] {
                session.Select(changed[i]);
                QCoreApplication::processEvents();
            });
            const CTopicDiff& record = *session.GetTree().GetItem(changed[i]).GetTopicRecord();
            shown.emplace_back(seconds,
                               record.m_element->text.length + record.m_newElement->text.length);
        }
        std::sort(shown.begin(), shown.end());
        const auto at = [&](double share) {
            return shown[std::min(shown.size() - 1,
                                  static_cast<std::size_t>(share * shown.size()))];
        };
        std::printf(
            "side by side, %zu changed topics one after another: median %.4f s, 95th percentile "
            "%.4f s, slowest %.4f s (%u bytes of texts)\n",
            shown.size(), at(0.5).first, at(0.95).first, shown.back().first, shown.back().second);
        session.SetMode(TopicMode::Merge);
    }

    if (!edited) {
        std::printf("no unchanged topic of 64 KiB to edit\n");
        return 0;
    }
    const void* record = nullptr;
    WalkComparison(frame.GetRootDiff(), [&](const CDiffItem& item, int) {
        if (const CTopicDiff* diff = item.GetTopicRecord(); diff && diff->m_newElement == edited) {
            record = diff;
        }
    });
    const QModelIndex target = tree.ViewIndex(
        SourceIndexOf(*tree.GetDiffModel(), tree.GetDiffModel()->GetRootIndex(), record));
    if (!target.isValid()) {
        std::printf("the edited topic is not in the tree\n");
        return 1;
    }
    // The change before it, then F8 through its places until the step that leaves it.
    const QModelIndex before =
        tree.ViewIndexOf(tools.GetNavigator().FindStop(tree.NodeAt(target), false));
    frame.GetSession().Select(tree.NodeAt(before));
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame)) {
        std::fprintf(stderr, "the window was not activated\n");
    }
    tree.setFocus();
    double key = 0;
    int keys = 0;
    while (tree.currentIndex() == before && keys < 1000) {
        key = Time([&] { QTest::keyClick(&tree, Qt::Key_F8); });
        ++keys;
    }
    auto* form = qobject_cast<CTopicFormView*>(frame.GetRightView());
    const QTextEdit* text = form ? form->GetField(IDC_TOPIC_TEXT) : nullptr;
    std::printf(
        "F8 from the change before (its last place after %d keys) to the one character in %u "
        "bytes: %.3f s; found %s, selected \"%s\", scrolled to %d of %d\n",
        keys - 1, edited->text.length, key, tree.currentIndex() == target ? "yes" : "no",
        text ? text->textCursor().selectedText().toUtf8().constData() : "",
        text ? text->verticalScrollBar()->value() : -1,
        text ? text->verticalScrollBar()->maximum() : -1);
    return 0;
}
