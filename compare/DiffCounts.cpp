// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/DiffCounts.h"

void CDiffCounts::Add(const CDiffItem& item) {
    const bool folder = item.IsFolder();
    switch (item.GetState()) {
        case DiffState::Changed:
            ++(folder ? changedFolders : changedTopics);
            break;
        case DiffState::Removed:
            ++(folder ? removedFolders : removedTopics);
            break;
        case DiffState::Added:
            ++(folder ? addedFolders : addedTopics);
            break;
        case DiffState::ChangedIgnored:
            ++(folder ? ignoredFolders : ignoredTopics);
            break;
        case DiffState::Same:
            break;
    }  // no default: a new state must say how it counts
}

CDiffCounts& CDiffCounts::operator+=(const CDiffCounts& other) {
    changedTopics += other.changedTopics;
    removedTopics += other.removedTopics;
    addedTopics += other.addedTopics;
    changedFolders += other.changedFolders;
    removedFolders += other.removedFolders;
    addedFolders += other.addedFolders;
    ignoredTopics += other.ignoredTopics;
    ignoredFolders += other.ignoredFolders;
    return *this;
}

CComparisonCounts::CComparisonCounts(const CFolderDiff& root) {
    m_totals = Count(CDiffItem::Root(root));
}

// As deep as the folders nest, which the reader bounds.
CDiffCounts CComparisonCounts::Count(const CDiffItem& folder) {
    CDiffCounts below;
    if (folder.GetState() == DiffState::Same && folder.GetKind() == DiffItemKind::Folder) {
        return below;  // nothing inside an unchanged folder differs
    }
    folder.ForEachChild([&](const CDiffItem& child) {
        below.Add(child);
        if (child.IsFolder()) {
            below += Count(child);
        }
    });
    if (below.Any() || below.AnyIgnored()) {
        m_below.emplace(folder.GetObject(), below);
    }
    return below;
}

CDiffCounts CComparisonCounts::GetBelow(const CDiffItem& folder) const {
    const auto found = folder.IsFolder() ? m_below.find(folder.GetObject()) : m_below.end();
    return found != m_below.end() ? found->second : CDiffCounts();
}
