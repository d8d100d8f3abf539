// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/ComparisonWords.h"

#include "segments/ParallelTopics.h"
#include "segments/TopicSegments.h"

namespace {

// Topics are counted on the worker pool in batches of this many, so that the
// list of topics to count stays small whatever the size of the comparison.
constexpr std::size_t kBatchTopics = 16384;

// Counts the topics given to it on threads and adds each one's words to the
// row (a folder's counts) it belongs to.
class CWordCounter {
public:
    explicit CWordCounter(const CDiffOptions& options) : m_options(options) {
        m_topics.reserve(kBatchTopics);
    }

    void Add(const CMoveItem& item, CWordCounts& row) {
        if (item.GetItem().IsFolder()) {
            // As deep as the folders nest, which the reader bounds.
            item.ForEachChild([&](const CMoveItem& child) { Add(child, row); });
            return;
        }
        const CTopicSides sides = SidesOf(item);
        if (!sides.oldTopic && !sides.newTopic) {
            return;
        }
        m_topics.push_back({sides, &row});
        if (m_topics.size() == kBatchTopics) {
            Flush();
        }
    }

    // Counts what is left; lets the first failure of any topic through
    // (std::bad_alloc).
    void Flush() {
        std::vector<CWordCounts> counts(m_topics.size());
        try {
            ForEachTopicInParallel(m_topics.size(), [&](std::size_t i) {
                AddTopicWords(counts[i], m_topics[i].sides.oldTopic, m_topics[i].sides.newTopic,
                              m_options);
            });
        } catch (...) {
            m_topics.clear();
            throw;
        }
        for (std::size_t i = 0; i < m_topics.size(); ++i) {
            *m_topics[i].row += counts[i];
        }
        m_topics.clear();
    }

private:
    struct CTopic {
        CTopicSides sides;
        CWordCounts* row;
    };
    const CDiffOptions& m_options;
    std::vector<CTopic> m_topics;
};

}  // namespace

CTopicSides SidesOf(const CMoveItem& topic) {
    const CDiffItem& item = topic.GetItem();
    switch (topic.GetState()) {
        case MoveItemState::Same:
            return {item.GetTopic(), item.GetTopic()};
        case MoveItemState::Removed:
            return {item.GetTopic(), nullptr};
        case MoveItemState::Added:
            return {nullptr, item.GetTopic()};
        case MoveItemState::Changed:
        case MoveItemState::ChangedIgnored:
            return {item.GetTopicRecord()->GetElement(), item.GetTopicRecord()->GetNewElement()};
        case MoveItemState::MovedHere:
            return {topic.GetTopicMove()->GetOld(), topic.GetTopicMove()->GetNew()};
        case MoveItemState::MovedAway:
            break;
    }
    return {};
}

CWordCounts CountItemWords(const CMoveItem& item, const CDiffOptions& options) {
    CWordCounts counts;
    CWordCounter counter(options);
    counter.Add(item, counts);
    counter.Flush();
    return counts;
}

CComparisonWords CountComparisonWords(const CFolderDiff& root, const CMoves& moves,
                                      const CDiffOptions& options) {
    CComparisonWords words;
    std::vector<CMoveItem> topics;
    CMoveItem(CDiffItem::Root(root), moves).ForEachChild([&](const CMoveItem& child) {
        if (child.GetItem().IsFolder()) {
            words.folders.push_back({child, {}});
        } else {
            topics.push_back(child);
        }
    });
    // The rows stay where they are while the counter holds them.
    CWordCounter counter(options);
    for (CFolderWords& folder : words.folders) {
        counter.Add(folder.folder, folder.counts);
    }
    for (const CMoveItem& topic : topics) {
        counter.Add(topic, words.rootTopics);
    }
    counter.Flush();
    words.hasRootTopics = !topics.empty();
    for (const CFolderWords& folder : words.folders) {
        words.total += folder.counts;
    }
    words.total += words.rootTopics;
    return words;
}
