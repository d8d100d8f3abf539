// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The merged tree of a comparison with the moves found in it (MoveDetection.h):
// the walk of DiffWalk.h, where an item that is one end of a move takes a state
// of its own. A removed item whose content lives on elsewhere is moved away
// (a moved-away folder shows nothing below it); an added item whose content
// came from elsewhere is moved here, and a moved-here folder holds the
// comparison of the two folders as if their names had matched.
//
//   WalkComparisonWithMoves(root, moves, [](const CMoveItem& item, int depth) {
//       ... item.GetState(), item.GetItem().GetTopic(), item.GetTopicMove() ...
//   });

#include <cstdint>
#include <type_traits>

#include "compare/DiffWalk.h"
#include "compare/MoveRecords.h"

// The states of DiffState, in the same order, and the two ends of a move.
enum class MoveItemState : std::uint8_t {
    Same,
    Removed,
    Added,
    Changed,
    ChangedIgnored,
    MovedAway,
    MovedHere
};
inline constexpr int kMoveItemStateCount = 7;

class CMoveItem {
public:
    CMoveItem(const CDiffItem& item, const CMoves& moves) : m_item(item), m_pMoves(&moves) {
        m_state = static_cast<MoveItemState>(item.GetState());
        if (item.GetKind() == DiffItemKind::Topic) {
            const IOLib::Topic* topic = item.GetTopic();
            if (item.GetState() == DiffState::Removed && (m_pTopicMove = moves.FindFrom(topic))) {
                m_state = MoveItemState::MovedAway;
            } else if (item.GetState() == DiffState::Added &&
                       (m_pTopicMove = moves.FindTo(topic))) {
                m_state = MoveItemState::MovedHere;
            }
        } else if (item.GetKind() == DiffItemKind::Folder) {
            const IOLib::HelpFolder* folder = item.GetFolder();
            if (item.GetState() == DiffState::Removed && (m_pFolderMove = moves.FindFrom(folder))) {
                m_state = MoveItemState::MovedAway;
            } else if (item.GetState() == DiffState::Added &&
                       (m_pFolderMove = moves.FindTo(folder))) {
                m_state = MoveItemState::MovedHere;
            }
        }
    }

    // The item of the comparison: for either end of a move, the folder or
    // topic of its own file (the old file's moved away, the new file's moved here).
    const CDiffItem& GetItem() const { return m_item; }
    MoveItemState GetState() const { return m_state; }
    bool IsMoved() const {
        return m_state == MoveItemState::MovedAway || m_state == MoveItemState::MovedHere;
    }
    // The move of which the item is an end, or null.
    const CTopicMove* GetTopicMove() const { return m_pTopicMove; }
    const CFolderMove* GetFolderMove() const { return m_pFolderMove; }

    // Calls `child(const CMoveItem&)` for each item directly below this one.
    template <class F>
    void ForEachChild(F&& child) const {
        if (m_pFolderMove) {
            if (m_state == MoveItemState::MovedHere) {
                CDiffItem::Of(m_pFolderMove->GetDiff()).ForEachChild([&](const CDiffItem& c) {
                    child(CMoveItem(c, *m_pMoves));
                });
            }
            return;
        }
        m_item.ForEachChild([&](const CDiffItem& c) { child(CMoveItem(c, *m_pMoves)); });
    }

private:
    CDiffItem m_item;
    const CMoves* m_pMoves;
    MoveItemState m_state = MoveItemState::Same;
    const CTopicMove* m_pTopicMove = nullptr;
    const CFolderMove* m_pFolderMove = nullptr;
};

static_assert(static_cast<int>(MoveItemState::Changed) == static_cast<int>(DiffState::Changed));
static_assert(static_cast<int>(MoveItemState::ChangedIgnored) ==
              static_cast<int>(DiffState::ChangedIgnored));
static_assert(static_cast<int>(MoveItemState::MovedAway) == kDiffStateCount);

namespace MoveWalkDetail {

template <class Visitor>
void Visit(const CMoveItem& item, int depth, Visitor& visit) {
    if constexpr (std::is_same_v<decltype(visit(item, depth)), bool>) {
        if (!visit(item, depth)) {
            return;
        }
    } else {
        visit(item, depth);
    }
    item.ForEachChild([&](const CMoveItem& child) { Visit(child, depth + 1, visit); });
}

}  // namespace MoveWalkDetail

// Calls `visit(const CMoveItem& item, int depth)` for every item in tree order,
// the root at depth 0; a visitor that returns false skips what lies below.
template <class Visitor>
void WalkComparisonWithMoves(const CFolderDiff& root, const CMoves& moves, Visitor&& visit) {
    MoveWalkDetail::Visit(CMoveItem(CDiffItem::Root(root), moves), 0, visit);
}
