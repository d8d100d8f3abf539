// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <unordered_set>

#include "compare/MoveWalk.h"
#include "session/TreeSearch.h"

// Items by the object they stand on (CDiffItem::GetObject).
using CItemSet = std::unordered_set<const void*>;

// What the tree shows: everything, or only the differences (every item but
// the unchanged ones and those changed only in ways set aside, the root always
// kept), or only what a search kept, or only what a review has not checked
// yet; the filters combine. Asked item by item, so that filtering a large tree
// costs only what is shown.
class CTreeFilter {
public:
    CTreeFilter() = default;
    // `checked`: the items to leave out, a folder only when all below it is
    // left out too (as a review checks a folder); null for all.
    CTreeFilter(bool onlyDifferences, std::shared_ptr<const CSearchResult> search,
                std::shared_ptr<const CItemSet> checked = nullptr)
        : m_bOnlyDifferences(onlyDifferences),
          m_pSearch(std::move(search)),
          m_pChecked(std::move(checked)) {}

    bool IsOnlyDifferences() const { return m_bOnlyDifferences; }
    // What a search kept, or null for no search.
    const CSearchResult* GetSearchResult() const { return m_pSearch.get(); }
    const std::shared_ptr<const CSearchResult>& GetSharedSearch() const { return m_pSearch; }
    // The items left out as checked, or null.
    const std::shared_ptr<const CItemSet>& GetChecked() const { return m_pChecked; }
    bool IsFiltering() const { return m_bOnlyDifferences || m_pSearch || m_pChecked; }

    // Whether the filters keep an item, what lies above it not asked.
    bool Keeps(const CDiffItem& item, bool isRoot) const;
    // Whether something below an item kept may be kept, told without looking
    // below where the filters allow, so that a view can draw a folder's button
    // without testing what it holds. `hasChildren`: whether the item holds
    // anything at all.
    bool MayHoldKept(const CMoveItem& item, bool hasChildren) const;

    friend bool operator==(const CTreeFilter&, const CTreeFilter&) = default;

private:
    bool m_bOnlyDifferences = false;
    std::shared_ptr<const CSearchResult> m_pSearch;
    std::shared_ptr<const CItemSet> m_pChecked;
};
