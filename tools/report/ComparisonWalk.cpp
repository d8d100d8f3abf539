#include "tools/report/ComparisonWalk.h"

#include "compare/DiffWalk.h"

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
    Walker(bool showAll, CReportSink& sink) : m_showAll(showAll), m_sink(sink) {}

    void Visit(const CDiffItem& item, ItemState state, int depth) {
        ReportItem report;
        report.state = state;
        report.depth = depth;
        if (item.IsTopic()) {
            report.kind = ItemKind::Topic;
            report.topic = item.GetTopic();
            report.diff = item.GetTopicRecord();
            m_sink.Topic(report);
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
};

class Counter : public CReportSink {
public:
    void EnterFolder(const ReportItem& folder) override {
        ++m_counts.folders[static_cast<int>(folder.state)];
    }
    void LeaveFolder(const ReportItem&) override {}
    void Topic(const ReportItem& topic) override {
        ++m_counts.topics[static_cast<int>(topic.state)];
    }
    ReportCounts m_counts;
};

}  // namespace

void WalkComparison(const CFolderDiff& root, bool differs, bool showAll, CReportSink& sink) {
    Walker(showAll, sink)
        .Visit(CDiffItem::Root(root), differs ? ItemState::Changed : ItemState::Same, 0);
}

const CRegions& TopicRegions(const CTopicDiff& diff, int field) {
    return diff.GetRegions(field);
}

ReportCounts CountItems(const CFolderDiff& root, bool differs) {
    Counter counter;
    WalkComparison(root, differs, true, counter);
    --counter.m_counts.folders[static_cast<int>(differs ? ItemState::Changed : ItemState::Same)];
    return counter.m_counts;
}
