// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <map>

#include <QIcon>
#include <QPixmap>

#include "viewer/StateImages.h"

// The tree's pictures, cut from the image strip (res/TreeStates.xpm), white
// transparent, and the icons made of them.
class CStateImageList {
public:
    // Cuts the strip; false, leaving the list empty, when it is missing or not
    // kStateImageCount pictures wide.
    bool Load();
    bool IsLoaded() const { return m_bLoaded; }

    // Null for an index outside the list or when nothing is loaded.
    QPixmap GetImage(int index) const;
    // `image` normally and `selectedImage` while selected; null when nothing is loaded.
    QIcon GetIcon(int image, int selectedImage) const;

private:
    std::array<QPixmap, kStateImageCount> m_images;
    bool m_bLoaded = false;
    mutable std::map<int, QIcon> m_icons;  // by image * kStateImageCount + selectedImage
};
