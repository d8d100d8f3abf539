#include "viewer/DudadivTreeView.h"

#include <algorithm>

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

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

void CDudadivTreeView::SetDiffModel(CDiffTreeModel* model) {
    model->setParent(this);
    model->SetImageList(&m_imageList);
    QAbstractItemModel* previous = m_pModel;
    QAbstractItemModel* previousFilter = m_pFilter;
    auto* filter = new CDiffFilterProxy(this);
    filter->SetDiffModel(model);
    setModel(filter);
    m_pModel = model;
    m_pFilter = filter;
    delete previousFilter;
    delete previous;
    // The column grows with the widest shown label, so long labels scroll sideways.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    expand(ViewIndex(model->GetRootIndex()));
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
