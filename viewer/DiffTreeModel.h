#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractItemModel>

#include "compare/DiffWalk.h"
#include "compare/MoveWalk.h"

class CStateImageList;

// The merged tree of a comparison as an item model of one column, read
// straight from the comparison records and both help files: one root item (the
// root record), below it the items in the order of compare/DiffWalk.h. Labels
// and icons are made when the view asks for them. An item costs one small
// entry, made when its parent's children are first asked for, so that the
// model of millions of items is quick to make and stays small.
//
// The records and files must outlive the model; nothing in them changes.
class CDiffTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // Roles beside the display and decoration roles, for proxies and views:
    // an item's DiffState and DiffItemKind as int.
    enum Role { ItemStateRole = Qt::UserRole + 1, ItemKindRole };

    explicit CDiffTreeModel(const CFolderDiff& root, QObject* parent = nullptr);

    // The pictures of the icons; not owned. Without a list there are no icons.
    void SetImageList(const CStateImageList* images) { m_pImages = images; }

    // Lays the tree out again with the moves found in the comparison, or
    // without any (null): a reset of the model. The moves must outlive their use.
    void SetMoves(const CMoves* moves);
    const CMoves* GetMoves() const { return m_pMoves; }
    // The item of an index with its place in a move (none without moves).
    CMoveItem GetMoveItem(const QModelIndex& index) const;

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QModelIndex GetRootIndex() const { return index(0, 0); }
    // The item an index stands for; a null item for an invalid index.
    CDiffItem GetItem(const QModelIndex& index) const;
    // The label: a folder's whole name, a topic's first word (GetFirstWord).
    QString GetLabel(const QModelIndex& index) const;
    // The pictures the item shows: an end of a move's own while the moves are shown.
    int GetImage(const QModelIndex& index) const;
    int GetSelectedImage(const QModelIndex& index) const;

    // The pictures of an item's state: its image and its image while selected.
    static int ImageOf(const CDiffItem& item);
    static int SelectedImageOf(const CDiffItem& item);
    static QString LabelOf(const CDiffItem& item);
    // The state in words, the item's tooltip: "Тема изменена", "Папка удалена".
    static QString StateTextOf(const CDiffItem& item);

    // Entries made so far (the root's included) and the bytes they take, for measuring.
    std::size_t GetMadeCount() const { return m_nodes.size(); }
    std::size_t GetEntryBytes() const { return m_nodes.capacity() * sizeof(Node); }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct Node {
        CDiffItem item;
        std::uint32_t parent;      // kNone for the root
        std::uint32_t firstChild;  // kNone until the children are made
    };

    const Node* NodeOf(const QModelIndex& index) const;
    // Makes the entries of a node's children, all at once and next to each other.
    std::uint32_t FirstChild(std::uint32_t node) const;
    std::size_t ChildCountOf(const CDiffItem& item) const;

    mutable std::vector<Node> m_nodes;
    const CStateImageList* m_pImages = nullptr;
    const CMoves* m_pMoves = nullptr;  // not owned; null: the tree without moves
};
