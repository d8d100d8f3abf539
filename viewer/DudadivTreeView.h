#pragma once

#include <array>
#include <map>

#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

#include "viewer/StateImages.h"

class CHelpDiffFrame;

// The left pane of a comparison window: the merged tree of both help files.
// Its items are CDiffTreeItem; a change of selection asks the frame to show the
// selected topic, or nothing.
class CDudadivTreeView : public QTreeWidget {
    Q_OBJECT

public:
    explicit CDudadivTreeView(QWidget* parent = nullptr);

    // Cuts the image list from the strip and turns on the tree's lines and buttons.
    void OnInitialUpdate();

    bool HasImageList() const { return m_bHasImages; }
    // The icon of an item with these pictures: `image` normally, `selectedImage`
    // while selected. Null when there is no image list.
    QIcon GetStateIcon(int image, int selectedImage) const;
    QPixmap GetImage(int index) const;

    // Scrolls sideways as well, so that a deep item's label comes into view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    CHelpDiffFrame* m_pFrame = nullptr;  // not owned; set by the frame

private:
    void OnSelchanged(QTreeWidgetItem* current);

    std::array<QPixmap, kStateImageCount> m_imageList;
    bool m_bHasImages = false;
    mutable std::map<int, QIcon> m_icons;  // by image * kStateImageCount + selectedImage
};
