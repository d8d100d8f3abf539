// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include <QPersistentModelIndex>
#include <QSet>
#include <QTreeView>

#include "compare/DiffWalk.h"
#include "session/ComparisonSession.h"
#include "session/ItemKeys.h"
#include "viewer/StateImageList.h"

class CDiffFilterProxy;
class CDiffTreeModel;

// The left pane of a comparison window: the merged tree of both help files,
// shown from a CDiffTreeModel through a CDiffFilterProxy, so that the view's
// indexes are the proxy's (ViewIndex and SourceIndex translate). One item is
// selected at a time, and a selected item stays selected until another is.
//
// Showing a session, the view follows it (its tree as laid out, its filters,
// its current item, which it selects with the folders above it opened) and is
// the one place that hands the user's choice of an item to the session.
// Folders the user opened come back opened when a filter or a new layout
// shows them again.
class CDudadivTreeView : public QTreeView, private CSessionObserver {
    Q_OBJECT

public:
    explicit CDudadivTreeView(QWidget* parent = nullptr);
    ~CDudadivTreeView() override;

    // Cuts the image list from the strip and turns on the tree's lines and buttons.
    void OnInitialUpdate();
    // Shows `model` (the view takes it as a child) with only its root
    // expanded, through `filter` (not owned; null: everything).
    void SetDiffModel(CDiffTreeModel* model, const CTreeFilter* filter = nullptr);
    // Shows the session's tree and follows the session; it must outlive the view.
    void ShowSession(CComparisonSession& session);
    CDiffTreeModel* GetDiffModel() const { return m_pModel; }
    CDiffFilterProxy* GetFilter() const { return m_pFilter; }
    // The view's index of a source index (invalid when filtered out), and back.
    QModelIndex ViewIndex(const QModelIndex& source) const;
    QModelIndex SourceIndex(const QModelIndex& view) const;
    // The item of one of the view's indexes; a null item for an invalid index.
    CDiffItem ItemAt(const QModelIndex& view) const;
    // Expands many items with one layout of the view.
    void ExpandAll(const QModelIndexList& views);
    // The view's index of a node of the shown tree (invalid when filtered
    // out), and back.
    QModelIndex ViewIndexOf(ItemNode node) const;
    ItemNode NodeAt(const QModelIndex& view) const;
    // Opens the folders, with one layout of the view.
    void ExpandNodes(const std::vector<ItemNode>& nodes);

    bool HasImageList() const { return m_imageList.IsLoaded(); }
    const CStateImageList& GetImageList() const { return m_imageList; }
    QIcon GetStateIcon(int image, int selectedImage) const {
        return m_imageList.GetIcon(image, selectedImage);
    }
    QPixmap GetImage(int index) const { return m_imageList.GetImage(index); }

    // Scrolls sideways as well, so that a deep item's label comes into view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;

private:
    void OnCurrentChanged() override;
    void OnRelaying() override;
    void OnRelaid() override;
    void OnFiltersChanged() override;
    void OnViewCurrentChanged(const QModelIndex& current);
    // Opens the folders above a view index, selects it and scrolls it into view.
    void SelectInTree(const QModelIndex& view);
    void RememberExpanded(const QModelIndex& view, bool expanded);

    CStateImageList m_imageList;
    CDiffTreeModel* m_pModel = nullptr;     // a child of the view
    CDiffFilterProxy* m_pFilter = nullptr;  // a child of the view
    CComparisonSession* m_pSession = nullptr;
    bool m_bFollowing = false;  // while the view takes the session's changes
    // The expanded items (in the source model), hidden ones included, so that
    // an item hidden by a filter comes back expanded when it is shown again.
    QSet<QPersistentModelIndex> m_expanded;
    // The folders open before a new layout, as far as the view showed them,
    // known by their labels, so that they are found again in another
    // comparison of the same files too.
    std::vector<std::optional<ItemKeyPath>> m_opened;
};
