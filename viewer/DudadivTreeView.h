#pragma once

#include <QTreeView>

#include "viewer/StateImageList.h"

class CDiffTreeModel;

// The left pane of a comparison window: the merged tree of both help files,
// shown from a CDiffTreeModel. Whoever shows the selected item listens to the
// selection model's currentChanged. One item is selected at a time, and a
// selected item stays selected until another is.
class CDudadivTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit CDudadivTreeView(QWidget* parent = nullptr);

    // Cuts the image list from the strip and turns on the tree's lines and buttons.
    void OnInitialUpdate();
    // Shows `model` (the view takes it as a child) with only its root expanded.
    void SetDiffModel(CDiffTreeModel* model);
    CDiffTreeModel* GetDiffModel() const { return m_pModel; }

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
    CDiffTreeModel* m_pModel = nullptr;  // a child of the view
};
