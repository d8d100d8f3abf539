// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSortFilterProxyModel>

#include "compare/DiffWalk.h"

class CDiffTreeModel;
class CSearchResult;
class CTreeFilter;

// What the tree view shows of a CDiffTreeModel: what a CTreeFilter keeps (only
// the differences, what a search kept), or everything without one. Rows are
// tested when their parent is first shown, so filtering a large tree costs
// only what is shown. The filter belongs to whoever sets it, who calls
// Refilter when it changes.
class CDiffFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit CDiffFilterProxy(QObject* parent = nullptr);

    void SetDiffModel(CDiffTreeModel* model);
    CDiffTreeModel* GetDiffModel() const { return m_pModel; }
    // The filter to show through (not owned; null: everything).
    void SetFilter(const CTreeFilter* filter);
    // The filter changed: shows what it keeps now, with one pass over what is shown.
    void Refilter();

    const CSearchResult* GetSearchResult() const;
    bool IsFiltering() const;
    // Whether the filter keeps the item of a source index, its ancestors not asked.
    bool Keeps(const QModelIndex& source) const;
    CDiffItem ItemAt(const QModelIndex& proxyIndex) const;

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    CDiffTreeModel* m_pModel = nullptr;      // not owned
    const CTreeFilter* m_pFilter = nullptr;  // not owned
};
