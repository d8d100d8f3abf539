// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/MoveCounts.h"

#include <algorithm>

void CMoveCounts::Tally::Add(const Tally& other) {
    items += other.items;
    topicEnds += other.topicEnds;
    folderEnds += other.folderEnds;
    topicPairs += other.topicPairs;
    folderPairs += other.folderPairs;
}

CMoveCountsOf CMoveCounts::Tally::Moves() const {
    CMoveCountsOf counts;
    counts.items = items;
    counts.movedTopics = topicEnds - topicPairs;
    counts.movedFolders = folderEnds - folderPairs;
    return counts;
}

CMoveCounts::CMoveCounts(const CFolderDiff& root, const CMoves& moves) : m_moves(moves) {
    m_totals = Count(CMoveItem(CDiffItem::Root(root), moves)).Moves();
    m_firstEnd.clear();
}

// A move's first end keeps the folders above it; at its second end the
// deepest folder above both gets the pair, which its tally hands up to every
// folder above it.
void CMoveCounts::CountEnd(const CMoveItem& end, Tally& tally) {
    const bool folder = end.GetItem().IsFolder();
    ++(folder ? tally.folderEnds : tally.topicEnds);
    const void* move = folder ? static_cast<const void*>(end.GetFolderMove())
                              : static_cast<const void*>(end.GetTopicMove());
    const auto [first, inserted] = m_firstEnd.try_emplace(move, m_path);
    if (inserted) {
        return;
    }
    const std::vector<std::uint32_t>& other = first->second;
    const auto common = static_cast<std::size_t>(
        std::mismatch(m_path.begin(), m_path.end(), other.begin(), other.end()).first -
        m_path.begin());
    if (common > 0) {  // the root is above every item
        Tally& above = *m_open[common - 1];
        ++(folder ? above.folderPairs : above.topicPairs);
    }
    m_firstEnd.erase(first);
}

// As deep as the folders nest, which the reader bounds.
CMoveCounts::Tally CMoveCounts::Count(const CMoveItem& folder) {
    Tally below;
    const CDiffItem& item = folder.GetItem();
    if (item.GetState() == DiffState::Same && item.GetKind() == DiffItemKind::Folder) {
        return below;  // nothing inside an unchanged folder differs or moved
    }
    m_path.push_back(m_nextFolder++);
    m_open.push_back(&below);
    folder.ForEachChild([&](const CMoveItem& child) {
        if (child.IsMoved()) {
            CountEnd(child, below);
        } else {
            below.items.Add(child.GetItem());
        }
        if (child.GetItem().IsFolder()) {
            below.Add(Count(child));
        }
    });
    m_open.pop_back();
    m_path.pop_back();
    CMoveCountsOf counts = below.Moves();
    if (counts.Any() || counts.items.AnyIgnored()) {
        m_below.emplace(item.GetObject(), counts);
    }
    return below;
}

CMoveCountsOf CMoveCounts::GetBelow(const CDiffItem& folder) const {
    const auto found = folder.IsFolder() ? m_below.find(folder.GetObject()) : m_below.end();
    return found != m_below.end() ? found->second : CMoveCountsOf();
}
