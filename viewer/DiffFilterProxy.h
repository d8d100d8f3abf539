#pragma once

#include <memory>

#include <QSortFilterProxyModel>

#include "compare/DiffWalk.h"

class CDiffTreeModel;
class CSearchResult;

// What the tree view shows of a CDiffTreeModel: everything, or only the
// differences (every item but the unchanged ones, the root always kept), or
// only what a search kept; the two filters combine. Rows are tested when their
// parent is first shown, so filtering a large tree costs only what is shown.
class CDiffFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CDiffFilterProxy(QObject* parent = nullptr);

    void SetDiffModel(CDiffTreeModel* model);
    CDiffTreeModel* GetDiffModel() const { return m_pModel; }

    void SetOnlyDifferences(bool only);
    bool IsOnlyDifferences() const { return m_bOnlyDifferences; }
    // What a search kept, or null for no search.
    void SetSearchResult(std::shared_ptr<const CSearchResult> result);
    const CSearchResult* GetSearchResult() const { return m_pSearch.get(); }
    // Both at once, with one pass over what is shown.
    void SetFilters(bool onlyDifferences, std::shared_ptr<const CSearchResult> search);
    bool IsFiltering() const { return m_bOnlyDifferences || m_pSearch; }

    // Whether the filters keep the item of a source index, its ancestors not asked.
    bool Keeps(const QModelIndex& source) const;
    // Whether the filters keep it and every item above it.
    bool KeepsWithAncestors(const QModelIndex& source) const;
    // The same for filters about to be set.
    bool WouldKeepWithAncestors(const QModelIndex& source, bool onlyDifferences,
                                const CSearchResult* search) const;
    CDiffItem ItemAt(const QModelIndex& proxyIndex) const;

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    static bool KeepsItem(const CDiffItem& item, bool isRoot, bool onlyDifferences,
                          const CSearchResult* search);

    CDiffTreeModel* m_pModel = nullptr;  // not owned
    bool m_bOnlyDifferences = false;
    std::shared_ptr<const CSearchResult> m_pSearch;
};
