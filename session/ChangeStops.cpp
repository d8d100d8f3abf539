// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ChangeStops.h"

#include "compare/DiffCounts.h"

namespace {

template <class Set>
void AddFolders(Set& folders, const IOLib::HelpFolder* folder) {
    for (; folder && folders.insert(folder).second; folder = folder->parent) {
    }
}

}  // namespace

CChangeStops::CChangeStops(const CMoves* moves) : m_pMoves(moves) {
    if (!moves) {
        return;
    }
    for (const CTopicMove& move : moves->GetTopicMoves()) {
        AddFolders(m_holdingEnds, move.GetOld()->parent);
        AddFolders(m_holdingEnds, move.GetNew()->parent);
    }
    for (const CFolderMove& move : moves->GetFolderMoves()) {
        AddFolders(m_holdingEnds, move.GetOld()->parent);
        AddFolders(m_holdingEnds, move.GetNew()->parent);
    }
}

bool CChangeStops::Compares(const CMoveItem& folder) {
    return folder.GetItem().GetKind() == DiffItemKind::FolderRecord ||
           (folder.GetFolderMove() && folder.GetState() == MoveItemState::MovedHere);
}

bool CChangeStops::Enters(const CMoveItem& item) const {
    if (Compares(item)) {
        // Below a folder changed only in ways set aside there is no stop.
        return item.GetState() != MoveItemState::ChangedIgnored;
    }
    const CDiffItem& folder = item.GetItem();
    return m_pMoves && folder.GetKind() == DiffItemKind::Folder && !item.IsMoved() &&
           folder.GetState() != DiffState::Same && m_holdingEnds.count(folder.GetFolder()) != 0;
}

bool CChangeStops::IsStop(const CMoveItem& item, const CMoveItem& parent) const {
    if (item.IsMoved()) {
        return true;
    }
    return IsDifferenceItem(item.GetItem()) && Compares(parent);
}
