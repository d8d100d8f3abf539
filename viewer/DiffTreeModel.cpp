// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/DiffTreeModel.h"

#include <algorithm>

#include "viewer/HelpText.h"
#include "viewer/ItemText.h"
#include "viewer/MovedItems.h"
#include "viewer/StateImageList.h"
#include "viewer/StateImages.h"

CDiffTreeModel::CDiffTreeModel(const CItemTree& tree, QObject* parent)
    : QAbstractItemModel(parent), m_pTree(&tree) {}

CDiffTreeModel::CDiffTreeModel(const CFolderDiff& root, QObject* parent)
    : QAbstractItemModel(parent),
      m_pOwnTree(std::make_unique<CItemTree>(root, nullptr)),
      m_pTree(m_pOwnTree.get()) {}

CDiffTreeModel::~CDiffTreeModel() = default;

void CDiffTreeModel::BeginRelayout() {
    beginResetModel();
}

void CDiffTreeModel::EndRelayout(const CItemTree& tree) {
    m_pTree = &tree;
    endResetModel();
}

ItemNode CDiffTreeModel::NodeOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this ||
        index.internalId() >= m_pTree->GetMadeCount()) {
        return kNoNode;
    }
    return static_cast<ItemNode>(index.internalId());
}

QModelIndex CDiffTreeModel::IndexOf(ItemNode node) const {
    if (!m_pTree->IsNode(node)) {
        return QModelIndex();
    }
    return createIndex(static_cast<int>(m_pTree->GetRow(node)), 0, quintptr{node});
}

int CDiffTreeModel::GetImage(const QModelIndex& index) const {
    const int moved = GetMoves() ? MovedImageOf(GetMoveItem(index)) : -1;
    return moved >= 0 ? moved : ImageOf(GetItem(index));
}

int CDiffTreeModel::GetSelectedImage(const QModelIndex& index) const {
    const int moved = GetMoves() ? MovedImageOf(GetMoveItem(index)) : -1;
    return moved >= 0 ? moved : SelectedImageOf(GetItem(index));
}

CMoveItem CDiffTreeModel::GetMoveItem(const QModelIndex& index) const {
    return m_pTree->GetMoveItem(NodeOf(index));
}

QModelIndex CDiffTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0) {
        return QModelIndex();
    }
    if (!parent.isValid()) {
        return row == 0 ? IndexOf(CItemTree::kRoot) : QModelIndex();
    }
    const ItemNode node = NodeOf(parent);
    if (node == kNoNode) {
        return QModelIndex();
    }
    const ItemNode child = m_pTree->GetChild(node, static_cast<std::size_t>(row));
    return child == kNoNode ? QModelIndex() : createIndex(row, 0, quintptr{child});
}

QModelIndex CDiffTreeModel::parent(const QModelIndex& child) const {
    return IndexOf(m_pTree->GetParent(NodeOf(child)));
}

int CDiffTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return 1;
    }
    const ItemNode node = NodeOf(parent);
    return node != kNoNode && parent.column() == 0 ? static_cast<int>(m_pTree->GetChildCount(node))
                                                   : 0;
}

int CDiffTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool CDiffTreeModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

CDiffItem CDiffTreeModel::GetItem(const QModelIndex& index) const {
    return m_pTree->GetItem(NodeOf(index));
}

QString CDiffTreeModel::GetLabel(const QModelIndex& index) const {
    return LabelOf(GetItem(index));
}

int CDiffTreeModel::ImageOf(const CDiffItem& item) {
    const CStatePictures& pictures = kStatePictures[static_cast<int>(item.GetState())];
    return item.IsFolder() ? pictures.folder : pictures.topic;
}

int CDiffTreeModel::SelectedImageOf(const CDiffItem& item) {
    const CStatePictures& pictures = kStatePictures[static_cast<int>(item.GetState())];
    return item.IsFolder() ? pictures.folderSelected : pictures.topic;  // topics look the same
}

QVariant CDiffTreeModel::data(const QModelIndex& index, int role) const {
    const ItemNode node = NodeOf(index);
    if (node == kNoNode) {
        return QVariant();
    }
    const CDiffItem item = m_pTree->GetItem(node);
    switch (role) {
        case Qt::DisplayRole:
            return LabelOf(item);
        case Qt::DecorationRole:
            if (!m_pImages || !m_pImages->IsLoaded()) {
                return QVariant();
            }
            return m_pImages->GetIcon(GetImage(index), GetSelectedImage(index));
        case Qt::ToolTipRole:
            return TooltipOf(m_pTree->GetMoveItem(node));
        case Qt::AccessibleDescriptionRole:
            return DescriptionOf(node);
        case ItemStateRole:
            return static_cast<int>(item.GetState());
        case ItemKindRole:
            return static_cast<int>(item.GetKind());
        case Qt::CheckStateRole:
            if (!m_pChecks) {
                return QVariant();
            }
            return m_pChecks->IsChecked(node) ? Qt::Checked : Qt::Unchecked;
        default:
            return QVariant();
    }
}

QString CDiffTreeModel::DescriptionOf(ItemNode node) const {
    const QString moved = MovedTextOf(m_pTree->GetMoveItem(node));
    QString text = moved.isEmpty() ? StateTextOf(m_pTree->GetItem(node)) : moved;
    text += QString::fromUtf8("; уровень %1").arg(m_pTree->GetDepth(node) + 1);
    if (const ItemNode parent = m_pTree->GetParent(node); parent != kNoNode) {
        text += QString::fromUtf8(", в папке «%1»").arg(LabelOf(m_pTree->GetItem(parent)));
    }
    return text;
}

QVariant CDiffTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal &&
        (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)) {
        return QString::fromUtf8(kHeaderName);
    }
    return QAbstractItemModel::headerData(section, orientation, role);
}

bool CDiffTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const ItemNode node = NodeOf(index);
    if (role != Qt::CheckStateRole || !m_pChecks || node == kNoNode) {
        return false;
    }
    m_pChecks->SetChecked(node, value.toInt() == Qt::Checked);
    return true;
}

void CDiffTreeModel::ChecksChanged(const std::vector<ItemNode>& nodes) {
    for (const ItemNode node : nodes) {
        const QModelIndex changed = IndexOf(node);
        emit dataChanged(changed, changed, {Qt::CheckStateRole});
    }
}

Qt::ItemFlags CDiffTreeModel::flags(const QModelIndex& index) const {
    const ItemNode node = NodeOf(index);
    if (node == kNoNode) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_pChecks) {
        flags |= Qt::ItemIsUserCheckable;
    }
    if (!m_pTree->GetItem(node).IsFolder()) {
        flags |= Qt::ItemNeverHasChildren;
    }
    return flags;
}
