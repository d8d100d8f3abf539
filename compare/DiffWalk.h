// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The items of a comparison in the order of the merged tree, and one walk over
// them. Everything that lists a comparison (the tree's model, the report, the
// benchmarks, the test checkers) goes through here, so the order is decided once:
//
//   the root record (depth 0), then under each folder record its removed,
//   unchanged, changed-only-in-ignored-ways, added and changed subfolders, then
//   its topics in the same order, each list in its own order; a folder on one side only,
//   or unchanged on both, holds its subfolders and then its topics in file
//   order, all in its own state.
//
// Use:
//   WalkComparison(root, [](const CDiffItem& item, int depth) {
//       ... item.GetKind(), item.GetState(), item.GetFolder(), item.GetTopic() ...
//       return true;  // or false to skip what lies below the item; or return nothing
//   });
// or, for one level at a time (as the tree's model does):
//   CDiffItem::Root(root).ForEachChild([](const CDiffItem& child) { ... });

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "compare/HelpDiff.h"

// The state of an item, which picks its picture and its mark. ChangedIgnored:
// a topic whose fields differ, or a folder record whose contents differ, only
// in the ways the comparison's options set aside; it is no difference of its
// own (counted apart, passed over by the steps from change to change).
enum class DiffState : std::uint8_t { Same, Removed, Added, Changed, ChangedIgnored };
inline constexpr int kDiffStateCount = 5;

// What an item stands on.
enum class DiffItemKind : std::uint8_t {
    FolderRecord,  // a CFolderDiff: the root, or a folder of both files with a difference (or one
                   // set aside)
    Folder,  // a folder of one file, or of both without difference, or one inside such a folder
    TopicRecord,  // a CTopicDiff: a topic of both files with a difference (or one set aside)
    Topic,        // a topic of one file, or of both without difference
};

// One item of the merged tree: a borrowed pointer to a record, a folder or a
// topic, with its kind and state. Small and copied by value.
class CDiffItem {
public:
    CDiffItem() = default;

    // The root record: changed when anything differs, changed only in ignored
    // ways when only what is set aside differs, else unchanged.
    static CDiffItem Root(const CFolderDiff& root) {
        return CDiffItem(&root, DiffItemKind::FolderRecord,
                         root.HasDifference()          ? DiffState::Changed
                         : root.HasIgnoredDifference() ? DiffState::ChangedIgnored
                                                       : DiffState::Same);
    }
    // A record: changed, or changed only in ignored ways.
    static CDiffItem Of(const CFolderDiff& record, DiffState state = DiffState::Changed) {
        return CDiffItem(&record, DiffItemKind::FolderRecord, state);
    }
    static CDiffItem Of(const CTopicDiff& record, DiffState state = DiffState::Changed) {
        return CDiffItem(&record, DiffItemKind::TopicRecord, state);
    }
    static CDiffItem Of(const IOLib::HelpFolder& folder, DiffState state) {
        return CDiffItem(&folder, DiffItemKind::Folder, state);
    }
    static CDiffItem Of(const IOLib::Topic& topic, DiffState state) {
        return CDiffItem(&topic, DiffItemKind::Topic, state);
    }

    bool IsNull() const { return m_pObject == nullptr; }
    DiffItemKind GetKind() const { return m_kind; }
    DiffState GetState() const { return m_state; }
    bool IsFolder() const {
        return m_kind == DiffItemKind::FolderRecord || m_kind == DiffItemKind::Folder;
    }
    bool IsTopic() const { return !IsNull() && !IsFolder(); }

    // The record, or null when the item is no record of that kind.
    const CFolderDiff* GetFolderRecord() const {
        return m_kind == DiffItemKind::FolderRecord ? static_cast<const CFolderDiff*>(m_pObject)
                                                    : nullptr;
    }
    const CTopicDiff* GetTopicRecord() const {
        return m_kind == DiffItemKind::TopicRecord ? static_cast<const CTopicDiff*>(m_pObject)
                                                   : nullptr;
    }
    // The folder or topic the item shows: a record's is the old file's; an
    // unchanged or added item's the new file's, a removed one's the old file's.
    // Null for an item of the other kind.
    const IOLib::HelpFolder* GetFolder() const {
        if (const CFolderDiff* record = GetFolderRecord()) {
            return record->m_group;
        }
        return m_kind == DiffItemKind::Folder ? static_cast<const IOLib::HelpFolder*>(m_pObject)
                                              : nullptr;
    }
    const IOLib::Topic* GetTopic() const {
        if (const CTopicDiff* record = GetTopicRecord()) {
            return record->m_element;
        }
        return m_kind == DiffItemKind::Topic ? static_cast<const IOLib::Topic*>(m_pObject)
                                             : nullptr;
    }
    // The pointer the item stands on; equal for equal items.
    const void* GetObject() const { return m_pObject; }

    std::size_t GetChildCount() const;

    // Calls `child(const CDiffItem&)` for each item directly below this one, in order.
    template <class F>
    void ForEachChild(F&& child) const;

    friend bool operator==(const CDiffItem& a, const CDiffItem& b) {
        return a.m_pObject == b.m_pObject && a.m_kind == b.m_kind && a.m_state == b.m_state;
    }

private:
    CDiffItem(const void* object, DiffItemKind kind, DiffState state)
        : m_pObject(object), m_kind(kind), m_state(state) {}

    const void* m_pObject = nullptr;
    DiffItemKind m_kind = DiffItemKind::Folder;
    DiffState m_state = DiffState::Same;
};

inline std::size_t CDiffItem::GetChildCount() const {
    if (const CFolderDiff* record = GetFolderRecord()) {
        return record->m_removedGroups.size() + record->m_sameGroups.size() +
               record->m_ignoredGroups.size() + record->m_addedGroups.size() +
               record->m_changedGroups.size() + record->m_removedElements.size() +
               record->m_sameElements.size() + record->m_ignoredElements.size() +
               record->m_addedElements.size() + record->m_changedElements.size();
    }
    if (m_kind == DiffItemKind::Folder) {
        const auto* folder = static_cast<const IOLib::HelpFolder*>(m_pObject);
        return std::size_t{folder->subfolders.count} + folder->topics.count;
    }
    return 0;
}

template <class F>
void CDiffItem::ForEachChild(F&& child) const {
    if (const CFolderDiff* record = GetFolderRecord()) {
        for (const IOLib::HelpFolder* folder : record->m_removedGroups) {
            child(Of(*folder, DiffState::Removed));
        }
        for (const IOLib::HelpFolder* folder : record->m_sameGroups) {
            child(Of(*folder, DiffState::Same));
        }
        for (const CFolderDiff& ignored : record->m_ignoredGroups) {
            child(Of(ignored, DiffState::ChangedIgnored));
        }
        for (const IOLib::HelpFolder* folder : record->m_addedGroups) {
            child(Of(*folder, DiffState::Added));
        }
        for (const CFolderDiff& changed : record->m_changedGroups) {
            child(Of(changed));
        }
        for (const IOLib::Topic* topic : record->m_removedElements) {
            child(Of(*topic, DiffState::Removed));
        }
        for (const IOLib::Topic* topic : record->m_sameElements) {
            child(Of(*topic, DiffState::Same));
        }
        for (const CTopicDiff& ignored : record->m_ignoredElements) {
            child(Of(ignored, DiffState::ChangedIgnored));
        }
        for (const IOLib::Topic* topic : record->m_addedElements) {
            child(Of(*topic, DiffState::Added));
        }
        for (const CTopicDiff& changed : record->m_changedElements) {
            child(Of(changed));
        }
        return;
    }
    if (m_kind == DiffItemKind::Folder) {
        const auto* folder = static_cast<const IOLib::HelpFolder*>(m_pObject);
        for (uint32_t i = 0; i < folder->subfolders.count; ++i) {
            child(Of(*folder->subfolders.GetAt(i), m_state));
        }
        for (uint32_t i = 0; i < folder->topics.count; ++i) {
            child(Of(*folder->topics.GetAt(i), m_state));
        }
    }
}

namespace DiffWalkDetail {

template <class Visitor>
void Visit(const CDiffItem& item, int depth, Visitor& visit) {
    if constexpr (std::is_same_v<decltype(visit(item, depth)), bool>) {
        if (!visit(item, depth)) {
            return;
        }
    } else {
        visit(item, depth);
    }
    // As deep as the folders nest, which the reader bounds.
    item.ForEachChild([&](const CDiffItem& child) { Visit(child, depth + 1, visit); });
}

}  // namespace DiffWalkDetail

// Calls `visit(const CDiffItem& item, int depth)` for every item of the
// comparison in tree order, the root at depth 0. A visitor that returns false
// for an item skips everything below it; one that returns nothing sees all.
template <class Visitor>
void WalkComparison(const CFolderDiff& root, Visitor&& visit) {
    DiffWalkDetail::Visit(CDiffItem::Root(root), 0, visit);
}
