// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/StateImageList.h"

#include <QBitmap>

namespace {
const char* const kImageStrip = ":/res/TreeStates.xpm";
}  // namespace

bool CStateImageList::Load() {
    const QPixmap strip(kImageStrip);
    if (strip.width() != kStateImageCount * kStateImageSize || strip.height() != kStateImageSize) {
        return false;
    }
    for (int i = 0; i < kStateImageCount; ++i) {
        QPixmap image = strip.copy(i * kStateImageSize, 0, kStateImageSize, kStateImageSize);
        image.setMask(image.createMaskFromColor(Qt::white, Qt::MaskInColor));
        m_images[i] = image;
    }
    m_icons.clear();
    m_bLoaded = true;
    return true;
}

QPixmap CStateImageList::GetImage(int index) const {
    if (!m_bLoaded || index < 0 || index >= kStateImageCount) {
        return QPixmap();
    }
    return m_images[index];
}

QIcon CStateImageList::GetIcon(int image, int selectedImage) const {
    if (!m_bLoaded) {
        return QIcon();
    }
    const int key = image * kStateImageCount + selectedImage;
    auto found = m_icons.find(key);
    if (found == m_icons.end()) {
        QIcon icon;
        icon.addPixmap(GetImage(image), QIcon::Normal);
        icon.addPixmap(GetImage(selectedImage), QIcon::Selected);
        found = m_icons.emplace(key, icon).first;
    }
    return found->second;
}
