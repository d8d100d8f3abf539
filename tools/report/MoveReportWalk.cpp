// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/MoveReportWalk.h"

#include "compare/MoveWalk.h"
#include "tools/report/RegionsAhead.h"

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

// The records of the topics with merged texts, in the order of the walk.
class CMergedRecords : public CReportSink {
public:
    void EnterFolder(const ReportItem&) override {}
    void LeaveFolder(const ReportItem&) override {}
    void Topic(const ReportItem& topic) override {
        if (const CTopicDiff* record = MergedRecordOf(topic)) {
            m_records.push_back(record);
        }
    }
    std::vector<const CTopicDiff*> Take() { return std::move(m_records); }

private:
    std::vector<const CTopicDiff*> m_records;
};

static_assert(static_cast<int>(ItemState::MovedAway) == static_cast<int>(MoveItemState::MovedAway));
static_assert(static_cast<int>(ItemState::MovedHere) == static_cast<int>(MoveItemState::MovedHere));

}  // namespace

void WalkComparisonWithMoves(const CFolderDiff& root, bool differs, bool showAll,
                             const CMoves& moves, CReportSink& sink, unsigned diffThreads,
                             const CDiffOptions& options, bool bothGranularities) {
    const CMoveItem top(CDiffItem::Root(root), moves);
    ReportItem item = CMoveWalker::ItemOf(top, 0);
    // Equal files show the root alone unless everything is asked for.
    const bool children = differs || item.state != ItemState::Same || showAll;
    // A first walk finds the merged texts to make, so that they are made ahead
    // of the writer in the order it will want them.
    CMergedRecords records;
    if (children) {
        CMoveWalker(showAll, records).Children(top, 1);
    }
    CRegionsAhead texts(records.Take(), diffThreads, options, bothGranularities);
    CWithMergedTexts withTexts(sink, texts);
    sink.EnterFolder(item);
    if (children) {
        CMoveWalker(showAll, withTexts).Children(top, 1);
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

void WalkReportTree(const CFolderDiff& root, bool differs, bool showAll, const CMoves* moves,
                    CReportSink& sink, unsigned diffThreads, const CDiffOptions& options,
                    bool bothGranularities) {
    if (moves) {
        WalkComparisonWithMoves(root, differs, showAll, *moves, sink, diffThreads, options,
                                bothGranularities);
    } else {
        WalkComparison(root, differs, showAll, sink, diffThreads, options, bothGranularities);
    }
}
