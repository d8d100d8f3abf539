// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include <QAbstractItemModel>

#include "compare/DiffWalk.h"
#include "compare/MoveWalk.h"
#include "session/ItemTree.h"

class CStateImageList;

// Which items carry a check ("Проверено") and what checking one does; the
// model shows the check and hands the user's clicks to it.
class CItemChecks {
public:
    virtual bool IsChecked(ItemNode node) const = 0;
    virtual void SetChecked(ItemNode node, bool checked) = 0;

protected:
    ~CItemChecks() = default;
};

// The merged tree of a comparison (a CItemTree, with or without the moves) as
// an item model of one column: an index stands for a node of the tree. Labels
// and icons are made when the view asks for them, and the tree makes its
// entries when their parent's children are first asked for, so that the model
// of millions of items is quick to make and stays small.
//
// The tree, the records and the files must outlive the model; nothing in them
// changes.
class CDiffTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    // Roles beside the display and decoration roles, for proxies and views:
    // an item's DiffState and DiffItemKind as int.
    enum Role { ItemStateRole = Qt::UserRole + 1, ItemKindRole };

    // Over a tree laid out elsewhere (a session's).
    explicit CDiffTreeModel(const CItemTree& tree, QObject* parent = nullptr);
    // Over a plain tree of its own.
    explicit CDiffTreeModel(const CFolderDiff& root, QObject* parent = nullptr);
    ~CDiffTreeModel() override;

    // The pictures of the icons; not owned. Without a list there are no icons.
    void SetImageList(const CStateImageList* images) { m_pImages = images; }
    // The checks of the items; not owned. Without them no item has a check.
    void SetChecks(CItemChecks* checks) { m_pChecks = checks; }
    // The checks of these nodes (and what shows them) changed.
    void ChecksChanged(const std::vector<ItemNode>& nodes);

    // The tree is about to be laid out anew, and has been: a reset of the model.
    void BeginRelayout();
    void EndRelayout(const CItemTree& tree);

    const CItemTree& GetTree() const { return *m_pTree; }
    const CMoves* GetMoves() const { return m_pTree->GetMoves(); }
    // The node of an index, kNoNode for an invalid one, and back.
    ItemNode NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(ItemNode node) const;
    // The item of an index with its place in a move (none without moves).
    CMoveItem GetMoveItem(const QModelIndex& index) const;

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The one column's name, which assistive technology reads for the header.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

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
    // What assistive technology reads beside the label: the state (or the
    // other place of a moved item), the level and the folder above it,
    // "Тема изменена; уровень 3, в папке «Форматы»".
    QString DescriptionOf(ItemNode node) const;
    static constexpr const char* kHeaderName = "Папки и темы";

    // Entries made so far (the root's included) and the bytes they take, for measuring.
    std::size_t GetMadeCount() const { return m_pTree->GetMadeCount(); }
    std::size_t GetEntryBytes() const { return m_pTree->GetEntryBytes(); }

private:
    std::unique_ptr<CItemTree> m_pOwnTree;  // only when made over a root of its own
    const CItemTree* m_pTree;
    const CStateImageList* m_pImages = nullptr;
    CItemChecks* m_pChecks = nullptr;
};
