// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "compare/ElementDiff.h"

// A group present in both files: its children sorted into unchanged, removed,
// added, changed, and changed only in the ways the comparison's options set
// aside. The state of a child is the list that holds it.
template <class G, class E, int N>
class CGroupDiff {
public:
    using ElementDiff = CElementDiff<E, N>;

    CGroupDiff() = default;
    CGroupDiff(const CGroupDiff&) = default;
    CGroupDiff(CGroupDiff&&) noexcept = default;
    CGroupDiff& operator=(const CGroupDiff&) = default;
    CGroupDiff& operator=(CGroupDiff&&) noexcept = default;
    virtual ~CGroupDiff() = default;

    G GetGroup() const { return m_group; }
    E GetSameElement(std::size_t i) const { return m_sameElements[i]; }
    E GetRemovedElement(std::size_t i) const { return m_removedElements[i]; }
    E GetAddedElement(std::size_t i) const { return m_addedElements[i]; }
    const ElementDiff& GetChangedElement(std::size_t i) const { return m_changedElements[i]; }

    // Whether any child is removed, added or changed: what makes a folder changed.
    bool HasDifference() const {
        return !m_removedGroups.empty() || !m_addedGroups.empty() || !m_changedGroups.empty() ||
               !m_removedElements.empty() || !m_addedElements.empty() || !m_changedElements.empty();
    }
    // Whether a child differs only in ways set aside: what makes a folder
    // without a difference changed only in those ways.
    bool HasIgnoredDifference() const {
        return !m_ignoredGroups.empty() || !m_ignoredElements.empty();
    }

    G m_group{};                     // the old file's group
    std::vector<G> m_sameGroups;     // the new file's
    std::vector<G> m_removedGroups;  // the old file's
    std::vector<G> m_addedGroups;    // the new file's
    std::vector<CGroupDiff> m_changedGroups;
    // Nothing inside differs but in ways set aside; the records as for a change.
    std::vector<CGroupDiff> m_ignoredGroups;
    std::vector<E> m_sameElements;     // the new file's
    std::vector<E> m_removedElements;  // the old file's
    std::vector<E> m_addedElements;    // the new file's
    std::vector<ElementDiff> m_changedElements;
    // The compared fields differ only in ways set aside.
    std::vector<ElementDiff> m_ignoredElements;
};
