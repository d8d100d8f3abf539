// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/ChangeListSink.h"

#include "compare/LabelPath.h"
#include "compare/Matching.h"
#include "segments/ParallelTopics.h"
#include "tools/report/MoveReportWalk.h"

namespace {

// Topics aligned at a time: enough for every core, few enough that a batch of
// long topics keeps little memory. Folders with no topic between them are
// handed on after so many events.
constexpr std::size_t kBatchTopics = 256;
constexpr std::size_t kBatchEvents = 16 * kBatchTopics;

}  // namespace

CTopicSides SidesOf(const ReportItem& topic) {
    switch (topic.state) {
        case ItemState::Same:
            return {topic.topic, topic.topic};
        case ItemState::Removed:
            return {topic.topic, nullptr};
        case ItemState::Added:
            return {nullptr, topic.topic};
        case ItemState::Changed:
        case ItemState::ChangedIgnored:
            return {topic.diff->GetElement(), topic.diff->GetNewElement()};
        case ItemState::MovedHere:
            return {topic.topicMove->GetOld(), topic.topicMove->GetNew()};
        case ItemState::MovedAway:
            break;
    }
    return {};
}

void CChangeListSink::Push(EventKind kind, const ReportItem& item, CTopicSides sides) {
    Event event{kind, item, kind == EventKind::Leave ? std::string() : m_path, sides};
    event.item.title = nullptr;
    event.item.text = nullptr;
    m_events.push_back(std::move(event));
}

void CChangeListSink::EnterFolder(const ReportItem& folder) {
    m_pathEnds.push_back(m_path.size());
    if (folder.depth > 0) {
        AppendPathLabel(m_path, folder.folder->name.View());
    }
    Push(EventKind::Enter, folder);
    if (m_events.size() >= kBatchEvents) {
        Finish();
    }
}

void CChangeListSink::LeaveFolder(const ReportItem& folder) {
    Push(EventKind::Leave, folder);
    m_path.resize(m_pathEnds.back());
    m_pathEnds.pop_back();
    if (m_events.size() >= kBatchEvents) {
        Finish();
    }
}

void CChangeListSink::Topic(const ReportItem& topic) {
    const CTopicSides sides = SidesOf(topic);
    if (!sides.oldTopic && !sides.newTopic) {
        return;
    }
    const std::size_t folderEnd = m_path.size();
    AppendPathLabel(m_path, FirstWordOf(topic.topic->title));
    Push(EventKind::Topic, topic, sides);
    m_path.resize(folderEnd);
    if (++m_topics == kBatchTopics) {
        Finish();
    }
}

void CChangeListSink::Finish() {
    std::vector<const Event*> topics;
    topics.reserve(m_topics);
    for (const Event& event : m_events) {
        if (event.kind == EventKind::Topic) {
            topics.push_back(&event);
        }
    }
    std::vector<CTopicAlignment> alignments(topics.size());
    try {
        ForEachTopicInParallel(topics.size(), [&](std::size_t i) {
            alignments[i] =
                AlignTopic(topics[i]->sides.oldTopic, topics[i]->sides.newTopic, m_options);
        });
    } catch (...) {
        m_events.clear();
        m_topics = 0;
        throw;
    }
    std::size_t next = 0;
    for (const Event& event : m_events) {
        switch (event.kind) {
            case EventKind::Enter:
                FolderEntered(event.item, event.path);
                break;
            case EventKind::Leave:
                FolderLeft(event.item);
                break;
            case EventKind::Topic:
                TopicAligned({event.item, event.path, event.sides, alignments[next++]});
                break;
        }
    }
    m_events.clear();
    m_topics = 0;
}

void WalkChangeList(const CFolderDiff& root, bool differs, const ReportStyle& style,
                    const CMoves* moves, CChangeListSink& sink) {
    WalkReportTree(root, differs, style.showAll, moves, sink, style.diffThreads, style.diffOptions);
    sink.Finish();
}
