// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/ComparisonWalk.h"

#include "compare/DiffWalk.h"
#include "iolib/Progress.h"
#include "tools/report/RegionsAhead.h"

namespace {

ItemState StateOf(DiffState state) {
    return static_cast<ItemState>(state);
}
static_assert(static_cast<int>(ItemState::ChangedIgnored) ==
              static_cast<int>(DiffState::ChangedIgnored));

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
        // The same report goes to Enter and Leave, so a sink sees equal data at both ends of a
        // folder.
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

}  // namespace

void WalkComparison(const CFolderDiff& root, bool differs, bool showAll, CReportSink& sink,
                    unsigned diffThreads, const CDiffOptions& options, bool bothGranularities) {
    // Every changed topic is walked whatever `showAll` says: its folders are
    // changed; so is every topic changed only in ignored ways.
    std::vector<const CTopicDiff*> changed;
    WalkComparison(root, [&](const CDiffItem& item, int) {
        if (const CTopicDiff* record = item.GetTopicRecord()) {
            changed.push_back(record);
        }
        return item.GetKind() == DiffItemKind::FolderRecord;
    });
    CRegionsAhead texts(std::move(changed), diffThreads, options, bothGranularities);
    CWithMergedTexts withTexts(sink, texts);
    const CDiffItem top = CDiffItem::Root(root);
    (void)differs;  // the root's own state says it, and whether only in ways set aside
    Walker(showAll, withTexts).Visit(top, StateOf(top.GetState()), 0);
}

const CTopicDiff* MergedRecordOf(const ReportItem& topic) {
    if (topic.state == ItemState::MovedHere && topic.topicMove && topic.topicMove->TextsDiffer()) {
        return &topic.topicMove->GetDiff();
    }
    const bool changed =
        topic.state == ItemState::Changed || topic.state == ItemState::ChangedIgnored;
    return changed ? topic.diff : nullptr;
}

std::vector<ItemState> ReportedStates(bool moves, bool ignored) {
    std::vector<ItemState> states = {ItemState::Same, ItemState::Removed, ItemState::Added,
                                     ItemState::Changed};
    if (ignored) {
        states.push_back(ItemState::ChangedIgnored);
    }
    if (moves) {
        states.push_back(ItemState::MovedAway);
        states.push_back(ItemState::MovedHere);
    }
    return states;
}

const CEditScript& MergedFieldOf(const ReportItem& topic, int field) {
    return *(field == TOPIC_FIELD_TITLE ? topic.title : topic.text);
}

const CEditScript* OtherMergedFieldOf(const ReportItem& topic, int field) {
    return field == TOPIC_FIELD_TITLE ? topic.otherTitle : topic.otherText;
}

void CWithMergedTexts::Topic(const ReportItem& topic) {
    // A report written in the background stops here when it is cancelled
    // (IOLib::CCancelled); with no progress watched this does nothing.
    IOLib::CheckCancelled();
    if (!MergedRecordOf(topic)) {
        m_sink.Topic(topic);
        return;
    }
    ReportItem item = topic;
    const CRegionsAhead::Texts texts = m_texts.Get(m_next);
    item.title = texts.title;
    item.text = texts.text;
    item.otherTitle = texts.otherTitle;
    item.otherText = texts.otherText;
    m_sink.Topic(item);
    m_texts.Release(m_next++);
}

ReportCounts CountItems(const CFolderDiff& root) {
    ReportCounts counts;
    WalkComparison(root, [&](const CDiffItem& item, int depth) {
        // The root is left out of the counts. StateOf yields no move states, so the last two
        // entries of each array stay zero here.
        if (depth > 0) {
            auto& byState = item.IsFolder() ? counts.folders : counts.topics;
            ++byState[static_cast<int>(StateOf(item.GetState()))];
        }
    });
    return counts;
}
