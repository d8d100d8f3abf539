#pragma once

#include <QTreeView>

#include "compare/DiffWalk.h"
#include "viewer/StateImageList.h"

class CDiffFilterProxy;
class CDiffTreeModel;

// The left pane of a comparison window: the merged tree of both help files,
// shown from a CDiffTreeModel through a CDiffFilterProxy, so that the view's
// indexes are the proxy's (ViewIndex and SourceIndex translate). Whoever shows
// the selected item listens to the selection model's currentChanged. One item
// is selected at a time, and a selected item stays selected until another is.
class CDudadivTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit CDudadivTreeView(QWidget* parent = nullptr);

    // Cuts the image list from the strip and turns on the tree's lines and buttons.
    void OnInitialUpdate();
    // Shows `model` (the view takes it as a child) with only its root expanded.
    void SetDiffModel(CDiffTreeModel* model);
    CDiffTreeModel* GetDiffModel() const { return m_pModel; }
    CDiffFilterProxy* GetFilter() const { return m_pFilter; }
    // The view's index of a source index (invalid when filtered out), and back.
    QModelIndex ViewIndex(const QModelIndex& source) const;
    QModelIndex SourceIndex(const QModelIndex& view) const;
    // The item of one of the view's indexes; a null item for an invalid index.
    CDiffItem ItemAt(const QModelIndex& view) const;
    // Expands many items with one layout of the view.
    void ExpandAll(const QModelIndexList& views);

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
    CStateImageList m_imageList;
    CDiffTreeModel* m_pModel = nullptr;     // a child of the view
    CDiffFilterProxy* m_pFilter = nullptr;  // a child of the view
};
