#include "tools/report/MoveReportWalk.h"

#include "compare/MoveWalk.h"

namespace {

class CMoveWalker {
public:
    CMoveWalker(bool showAll, CReportSink& sink) : m_showAll(showAll), m_sink(sink) {}

    void Children(const CMoveItem& parent, int depth) {
        parent.ForEachChild([&](const CMoveItem& child) {
            if (m_showAll || child.GetState() != MoveItemState::Same) {
                Item(child, depth);
            }
        });
    }

    static ReportItem ItemOf(const CMoveItem& move, int depth) {
        const CDiffItem& item = move.GetItem();
        ReportItem out;
        out.kind = item.IsFolder() ? ItemKind::Folder : ItemKind::Topic;
        out.state = static_cast<ItemState>(move.GetState());
        out.depth = depth;
        out.folder = item.GetFolder();
        out.topic = item.GetTopic();
        out.diff = item.GetTopicRecord();
        out.topicMove = move.GetTopicMove();
        out.folderMove = move.GetFolderMove();
        return out;
    }

private:
    void Item(const CMoveItem& move, int depth) {
        const ReportItem item = ItemOf(move, depth);
        if (item.kind == ItemKind::Topic) {
            m_sink.Topic(item);
            return;
        }
        m_sink.EnterFolder(item);
        Children(move, depth + 1);
        m_sink.LeaveFolder(item);
    }

    bool m_showAll;
    CReportSink& m_sink;
};

static_assert(static_cast<int>(ItemState::MovedAway) == static_cast<int>(MoveItemState::MovedAway));
static_assert(static_cast<int>(ItemState::MovedHere) == static_cast<int>(MoveItemState::MovedHere));

}  // namespace

void WalkComparisonWithMoves(const CFolderDiff& root, bool differs, bool showAll,
                             const CMoves& moves, CReportSink& sink) {
    const CMoveItem top(CDiffItem::Root(root), moves);
    ReportItem item = CMoveWalker::ItemOf(top, 0);
    item.state = differs ? ItemState::Changed : ItemState::Same;
    sink.EnterFolder(item);
    // Equal files show the root alone unless everything is asked for.
    if (differs || showAll) {
        CMoveWalker(showAll, sink).Children(top, 1);
    }
    sink.LeaveFolder(item);
}

ReportCounts CountItemsWithMoves(const CFolderDiff& root, const CMoves& moves) {
    ReportCounts counts;
    WalkComparisonWithMoves(root, moves, [&](const CMoveItem& item, int depth) {
        if (depth > 0) {
            auto& byState = item.GetItem().IsFolder() ? counts.folders : counts.topics;
            ++byState[static_cast<int>(item.GetState())];
        }
    });
    return counts;
}

const CTopicDiff* MergedRecordOf(const ReportItem& topic) {
    if (topic.state == ItemState::MovedHere && topic.topicMove && topic.topicMove->TextsDiffer()) {
        return &topic.topicMove->GetDiff();
    }
    return topic.state == ItemState::Changed ? topic.diff : nullptr;
}

const CRegions& MergedFieldOf(const ReportItem& topic, int field) {
    const CTopicDiff* record = MergedRecordOf(topic);
    const CRegions* brought = field == TOPIC_FIELD_TITLE ? topic.title : topic.text;
    return record == topic.diff && brought ? *brought : TopicRegions(*record, field);
}
