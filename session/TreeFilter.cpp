// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TreeFilter.h"

bool CTreeFilter::Keeps(const CDiffItem& item, bool isRoot) const {
    if (isRoot) {
        return true;
    }
    // What differs only in ways set aside is passed over, as the unchanged is.
    if (m_bOnlyDifferences &&
        (item.GetState() == DiffState::Same || item.GetState() == DiffState::ChangedIgnored)) {
        return false;
    }
    if (m_pChecked && m_pChecked->count(item.GetObject())) {
        return false;
    }
    return !m_pSearch || m_pSearch->IsKept(item.GetObject());
}

bool CTreeFilter::MayHoldKept(const CMoveItem& item, bool hasChildren) const {
    if (!hasChildren) {
        return false;
    }
    // A checked folder has all of it checked.
    if (m_pChecked && m_pChecked->count(item.GetItem().GetObject())) {
        return false;
    }
    if (m_pSearch) {
        return m_pSearch->HoldsKept(item.GetItem().GetObject());
    }
    if (!m_bOnlyDifferences) {
        return true;
    }
    // A folder moved here holds the comparison of both folders, which may
    // differ in nothing but the name.
    if (const CFolderMove* move = item.GetFolderMove()) {
        return move->GetDiff().HasDifference();
    }
    // A folder record holds a difference unless it is the root of equal files
    // or it differs only in ways set aside; inside a folder on one side only,
    // every item is kept.
    const DiffState state = item.GetItem().GetState();
    return state != DiffState::Same && state != DiffState::ChangedIgnored;
}
