#include "tools/report/ComparisonWalk.h"

#include "compare/DiffWalk.h"
#include "tools/report/RegionsAhead.h"

namespace {

ItemState StateOf(DiffState state) {
    switch (state) {
        case DiffState::Removed:
            return ItemState::Removed;
        case DiffState::Added:
            return ItemState::Added;
        case DiffState::Changed:
            return ItemState::Changed;
        case DiffState::Same:
            break;
    }
    return ItemState::Same;
}

// Turns the comparison's items into the sink's calls, with a Leave for every
// folder once its children are done.
class Walker {
public:
    Walker(bool showAll, CReportSink& sink, CRegionsAhead& texts)
        : m_showAll(showAll), m_sink(sink), m_texts(texts) {}

    void Visit(const CDiffItem& item, ItemState state, int depth) {
        ReportItem report;
        report.state = state;
        report.depth = depth;
        if (item.IsTopic()) {
            report.kind = ItemKind::Topic;
            report.topic = item.GetTopic();
            report.diff = item.GetTopicRecord();
            if (!report.diff) {
                m_sink.Topic(report);
                return;
            }
            const CRegionsAhead::Texts texts = m_texts.Get(m_changed);
            report.title = texts.title;
            report.text = texts.text;
            m_sink.Topic(report);
            m_texts.Release(m_changed++);
            return;
        }
        report.kind = ItemKind::Folder;
        report.folder = item.GetFolder();
        m_sink.EnterFolder(report);
        // Equal files show the root alone unless everything is asked for.
        if (depth > 0 || state != ItemState::Same || m_showAll) {
            item.ForEachChild([&](const CDiffItem& child) {
                const ItemState childState = StateOf(child.GetState());
                if (m_showAll || childState != ItemState::Same || state == ItemState::Same) {
                    Visit(child, childState, depth + 1);
                }
            });
        }
        m_sink.LeaveFolder(report);
    }

private:
    bool m_showAll;
    CReportSink& m_sink;
    CRegionsAhead& m_texts;
    std::size_t m_changed = 0;  // changed topics written so far
};

}  // namespace

void WalkComparison(const CFolderDiff& root, bool differs, bool showAll, CReportSink& sink,
                    unsigned diffThreads) {
    // Every changed topic is walked whatever `showAll` says: its folders are changed.
    std::vector<const CTopicDiff*> changed;
    WalkComparison(root, [&](const CDiffItem& item, int) {
        if (const CTopicDiff* record = item.GetTopicRecord()) {
            changed.push_back(record);
        }
        return item.GetKind() == DiffItemKind::FolderRecord;
    });
    CRegionsAhead texts(std::move(changed), diffThreads);
    Walker(showAll, sink, texts)
        .Visit(CDiffItem::Root(root), differs ? ItemState::Changed : ItemState::Same, 0);
}

const CRegions& TopicRegions(const CTopicDiff& diff, int field) {
    return diff.GetRegions(field);
}

ReportCounts CountItems(const CFolderDiff& root) {
    ReportCounts counts;
    WalkComparison(root, [&](const CDiffItem& item, int depth) {
        if (depth > 0) {
            auto& byState = item.IsFolder() ? counts.folders : counts.topics;
            ++byState[static_cast<int>(StateOf(item.GetState()))];
        }
    });
    return counts;
}
