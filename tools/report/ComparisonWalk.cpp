#include "tools/report/ComparisonWalk.h"

namespace {

using IOLib::HelpFolder;
using IOLib::Topic;

class Walker {
public:
    Walker(bool showAll, CReportSink& sink) : m_showAll(showAll), m_sink(sink) {}

    void Record(const CFolderDiff& record, int depth) {
        for (const HelpFolder* folder : record.m_removedGroups) {
            FolderTree(*folder, depth, ItemState::Removed);
        }
        if (m_showAll) {
            for (const HelpFolder* folder : record.m_sameGroups) {
                FolderTree(*folder, depth, ItemState::Same);
            }
        }
        for (const HelpFolder* folder : record.m_addedGroups) {
            FolderTree(*folder, depth, ItemState::Added);
        }
        for (const CFolderDiff& changed : record.m_changedGroups) {
            const ReportItem item = Folder(depth, ItemState::Changed, changed.m_group);
            m_sink.EnterFolder(item);
            Record(changed, depth + 1);
            m_sink.LeaveFolder(item);
        }
        for (const Topic* topic : record.m_removedElements) {
            TopicItem(depth, ItemState::Removed, *topic, nullptr);
        }
        if (m_showAll) {
            for (const Topic* topic : record.m_sameElements) {
                TopicItem(depth, ItemState::Same, *topic, nullptr);
            }
        }
        for (const Topic* topic : record.m_addedElements) {
            TopicItem(depth, ItemState::Added, *topic, nullptr);
        }
        for (const CTopicDiff& changed : record.m_changedElements) {
            TopicItem(depth, ItemState::Changed, *changed.m_element, &changed);
        }
    }

    static ReportItem Folder(int depth, ItemState state, const HelpFolder* folder) {
        ReportItem item;
        item.kind = ItemKind::Folder;
        item.state = state;
        item.depth = depth;
        item.folder = folder;
        return item;
    }

private:
    void FolderTree(const HelpFolder& folder, int depth, ItemState state) {
        const ReportItem item = Folder(depth, state, &folder);
        m_sink.EnterFolder(item);
        for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
            FolderTree(*folder.subfolders.GetAt(i), depth + 1, state);
        }
        for (uint32_t i = 0; i < folder.topics.count; ++i) {
            TopicItem(depth + 1, state, *folder.topics.GetAt(i), nullptr);
        }
        m_sink.LeaveFolder(item);
    }

    void TopicItem(int depth, ItemState state, const Topic& topic, const CTopicDiff* diff) {
        ReportItem item;
        item.kind = ItemKind::Topic;
        item.state = state;
        item.depth = depth;
        item.topic = &topic;
        item.diff = diff;
        m_sink.Topic(item);
    }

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
    const ReportItem item =
        Walker::Folder(0, differs ? ItemState::Changed : ItemState::Same, root.m_group);
    sink.EnterFolder(item);
    // Equal files show the root alone unless everything is asked for.
    if (differs || showAll) {
        Walker(showAll, sink).Record(root, 1);
    }
    sink.LeaveFolder(item);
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
