// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/DiffFilterProxy.h"

#include "session/TreeFilter.h"
#include "viewer/DiffTreeModel.h"

CDiffFilterProxy::CDiffFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setDynamicSortFilter(false);  // the source never changes
}

void CDiffFilterProxy::SetDiffModel(CDiffTreeModel* model) {
    m_pModel = model;
    setSourceModel(model);
}

void CDiffFilterProxy::SetFilter(const CTreeFilter* filter) {
    m_pFilter = filter;
    Refilter();
}

// One change of the layout: dropping thousands of runs of rows one by one from
// a tree opened wide takes seconds, mapping the shown parents anew does not.
void CDiffFilterProxy::Refilter() {
    invalidate();
}

const CSearchResult* CDiffFilterProxy::GetSearchResult() const {
    return m_pFilter ? m_pFilter->GetSearchResult() : nullptr;
}

bool CDiffFilterProxy::IsFiltering() const {
    return m_pFilter && m_pFilter->IsFiltering();
}

bool CDiffFilterProxy::Keeps(const QModelIndex& source) const {
    return m_pModel && source.isValid() &&
           (!m_pFilter || m_pFilter->Keeps(m_pModel->GetItem(source), !source.parent().isValid()));
}

CDiffItem CDiffFilterProxy::ItemAt(const QModelIndex& proxyIndex) const {
    if (!m_pModel || proxyIndex.model() != this) {
        return CDiffItem();
    }
    return m_pModel->GetItem(mapToSource(proxyIndex));
}

bool CDiffFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (!m_pModel || !IsFiltering()) {
        return true;
    }
    return Keeps(m_pModel->index(sourceRow, 0, sourceParent));
}

// Told without testing the children where the filter allows, so that the view
// can draw a folder's button without the proxy mapping every folder it shows.
bool CDiffFilterProxy::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid() || !m_pModel || !m_pFilter) {
        return QSortFilterProxyModel::hasChildren(parent);
    }
    const QModelIndex source = mapToSource(parent);
    return source.isValid() &&
           m_pFilter->MayHoldKept(m_pModel->GetMoveItem(source), m_pModel->hasChildren(source));
}
