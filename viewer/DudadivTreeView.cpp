// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/DudadivTreeView.h"

#include <algorithm>

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

#include "viewer/ContextMenuKey.h"
#include "viewer/DiffFilterProxy.h"
#include "viewer/DiffTreeModel.h"

namespace {
const char* const kLinedStyle = "Windows";
}  // namespace

CDudadivTreeView::CDudadivTreeView(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(false);
    setIconSize(QSize(kStateImageSize, kStateImageSize));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    AddContextMenuKey(*this);
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& view) { RememberExpanded(view, true); });
    connect(this, &QTreeView::collapsed, this,
            [this](const QModelIndex& view) { RememberExpanded(view, false); });
}

CDudadivTreeView::~CDudadivTreeView() {
    if (m_pSession) {
        m_pSession->RemoveObserver(*this);
    }
    // The selection changes of the view's own end are no choice of the user's.
    if (selectionModel()) {
        disconnect(selectionModel(), nullptr, this, nullptr);
    }
}

void CDudadivTreeView::OnInitialUpdate() {
    if (!m_imageList.Load()) {
        return;  // no images, no lines and buttons; the tree still works
    }
    // Lines between the items and buttons at every parent, the root's included.
    // The platform's default style draws no lines; the classic style does.
    if (QStyle* lined = QStyleFactory::create(kLinedStyle)) {
        lined->setParent(this);
        setStyle(lined);
    }
    setRootIsDecorated(true);
}

void CDudadivTreeView::SetDiffModel(CDiffTreeModel* model, const CTreeFilter* treeFilter) {
    model->setParent(this);
    model->SetImageList(&m_imageList);
    QAbstractItemModel* previous = m_pModel;
    QAbstractItemModel* previousFilter = m_pFilter;
    auto* filter = new CDiffFilterProxy(this);
    filter->SetDiffModel(model);
    filter->SetFilter(treeFilter);
    m_expanded.clear();
    setModel(filter);
    m_pModel = model;
    m_pFilter = filter;
    delete previousFilter;
    delete previous;
    // The column grows with the widest shown label, so long labels scroll sideways.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    expand(ViewIndex(model->GetRootIndex()));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnViewCurrentChanged(current); });
}

void CDudadivTreeView::ShowSession(CComparisonSession& session) {
    if (m_pSession) {
        m_pSession->RemoveObserver(*this);
    }
    m_pSession = &session;
    SetDiffModel(new CDiffTreeModel(session.GetTree()), &session.GetFilter());
    session.AddObserver(*this);
    OnCurrentChanged();
}

QModelIndex CDudadivTreeView::ViewIndexOf(ItemNode node) const {
    return m_pModel ? ViewIndex(m_pModel->IndexOf(node)) : QModelIndex();
}

ItemNode CDudadivTreeView::NodeAt(const QModelIndex& view) const {
    return m_pModel ? m_pModel->NodeOf(SourceIndex(view)) : kNoNode;
}

void CDudadivTreeView::ExpandNodes(const std::vector<ItemNode>& nodes) {
    QModelIndexList views;
    for (const ItemNode node : nodes) {
        if (const QModelIndex view = ViewIndexOf(node); view.isValid() && !isExpanded(view)) {
            views << view;
        }
    }
    if (!views.isEmpty()) {
        ExpandAll(views);
    }
}

void CDudadivTreeView::RememberExpanded(const QModelIndex& view, bool expanded) {
    const QPersistentModelIndex source(SourceIndex(view));
    if (expanded) {
        m_expanded.insert(source);
    } else {
        m_expanded.remove(source);
    }
}

void CDudadivTreeView::OnViewCurrentChanged(const QModelIndex& current) {
    if (m_pSession && !m_bFollowing) {
        m_pSession->Select(NodeAt(current));
    }
}

void CDudadivTreeView::SelectInTree(const QModelIndex& view) {
    QModelIndexList parents;
    for (QModelIndex parent = view.parent(); parent.isValid(); parent = parent.parent()) {
        if (!isExpanded(parent)) {
            parents.prepend(parent);
        }
    }
    if (!parents.isEmpty()) {
        ExpandAll(parents);
    }
    setCurrentIndex(view);
    if (view.isValid()) {
        scrollTo(view);
    }
}

void CDudadivTreeView::OnCurrentChanged() {
    const QModelIndex view = ViewIndexOf(m_pSession->GetCurrent());
    if (view == currentIndex()) {
        return;
    }
    m_bFollowing = true;
    SelectInTree(view);
    m_bFollowing = false;
}

void CDudadivTreeView::OnRelaying() {
    m_opened.clear();
    CItemKeys keys(m_pSession->GetTree());
    for (QModelIndex view = model()->index(0, 0); view.isValid(); view = indexBelow(view)) {
        if (isExpanded(view)) {
            m_opened.push_back(keys.PathOf(NodeAt(view)));
        }
    }
    m_bFollowing = true;
    m_pModel->BeginRelayout();
}

// Every folder that was open and still shows, and the way to the current
// item, opened with one layout of the view.
void CDudadivTreeView::OnRelaid() {
    const CItemTree& tree = m_pSession->GetTree();
    m_pModel->EndRelayout(tree);
    m_expanded.clear();
    std::vector<ItemNode> open{CItemTree::kRoot};
    CItemKeys keys(tree);
    bool whole = false;
    for (const std::optional<ItemKeyPath>& path : m_opened) {
        if (const ItemNode node = keys.Locate(path, whole); whole) {
            open.push_back(node);
        }
    }
    m_opened.clear();
    for (ItemNode above = tree.GetParent(m_pSession->GetCurrent()); above != kNoNode;
         above = tree.GetParent(above)) {
        open.push_back(above);
    }
    ExpandNodes(open);
    // Selected at once, before anyone else is told: a view without a current
    // item would choose one of its own when it gets the keyboard.
    SelectInTree(ViewIndexOf(m_pSession->GetCurrent()));
    m_bFollowing = false;
}

void CDudadivTreeView::OnFiltersChanged() {
    m_bFollowing = true;
    m_pFilter->Refilter();
    // What was expanded and is shown again, expanded again.
    QModelIndexList expand;
    for (const QPersistentModelIndex& item : std::as_const(m_expanded)) {
        if (item.isValid() && m_pSession->KeepsWithAncestors(m_pModel->NodeOf(item))) {
            const QModelIndex view = ViewIndex(item);
            if (view.isValid() && !isExpanded(view)) {
                expand << view;
            }
        }
    }
    if (!expand.isEmpty()) {
        ExpandAll(expand);
    }
    if (currentIndex().isValid()) {
        scrollTo(currentIndex());
    }
    m_bFollowing = false;
}

QModelIndex CDudadivTreeView::ViewIndex(const QModelIndex& source) const {
    return m_pFilter ? m_pFilter->mapFromSource(source) : QModelIndex();
}

QModelIndex CDudadivTreeView::SourceIndex(const QModelIndex& view) const {
    return m_pFilter && view.model() == m_pFilter ? m_pFilter->mapToSource(view) : QModelIndex();
}

CDiffItem CDudadivTreeView::ItemAt(const QModelIndex& view) const {
    return m_pFilter ? m_pFilter->ItemAt(view) : CDiffItem();
}

// expand() lays the view out at once unless a layout is pending; with one
// pending, it only notes the item, and the one layout comes when asked for.
void CDudadivTreeView::ExpandAll(const QModelIndexList& views) {
    scheduleDelayedItemsLayout();
    for (const QModelIndex& index : views) {
        expand(index);
    }
    executeDelayedItemsLayout();
}

// A Ctrl+click on the selected item would leave the right pane showing an
// item that looks unselected: the selection never goes empty.
QItemSelectionModel::SelectionFlags CDudadivTreeView::selectionCommand(const QModelIndex& index,
                                                                       const QEvent* event) const {
    QItemSelectionModel::SelectionFlags flags = QTreeView::selectionCommand(index, event);
    if (flags.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle) &&
        selectionModel() && selectionModel()->isSelected(index)) {
        return QItemSelectionModel::NoUpdate;
    }
    return flags;
}

void CDudadivTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTreeView::scrollTo(index, hint);  // up and down; sideways only by whole columns
    if (!index.isValid()) {
        return;
    }
    // The cell spans the whole column, which is as wide as the widest label:
    // only the item's own picture and label count.
    QRect item = visualRect(index);
    item.setWidth(std::min(item.width(), sizeHintForIndex(index).width()));
    const int width = viewport()->width();
    if (item.isEmpty() || (item.left() >= 0 && item.right() < width)) {
        return;
    }
    // The label's start matters most: show the whole item when it fits, else its start.
    QScrollBar* bar = horizontalScrollBar();
    int shift = item.left();
    if (item.left() >= 0 && item.width() <= width) {
        shift = item.right() + 1 - width;
    }
    bar->setValue(bar->value() + shift);
}
