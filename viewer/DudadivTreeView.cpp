#include "viewer/DudadivTreeView.h"

#include <algorithm>

#include <QBitmap>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>

#include "viewer/DiffTreeItem.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/StateImages.h"

namespace {
const char* const kImageStrip = ":/res/TreeStates.xpm";
const char* const kLinedStyle = "Windows";
}  // namespace

CDudadivTreeView::CDudadivTreeView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setHeaderHidden(true);
    // The column grows with the widest shown label, so long labels scroll sideways.
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(false);
    setIconSize(QSize(kStateImageSize, kStateImageSize));
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelchanged(current); });
    // The selection never goes empty: a Ctrl+click on the selected item would
    // otherwise leave the right pane showing an item that looks unselected.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (selectedItems().isEmpty() && currentItem()) {
            currentItem()->setSelected(true);
        }
    });
}

void CDudadivTreeView::OnInitialUpdate() {
    const QPixmap strip(kImageStrip);
    if (strip.width() != kStateImageCount * kStateImageSize || strip.height() != kStateImageSize) {
        return;  // no images, no lines and buttons; the tree still works
    }
    for (int i = 0; i < kStateImageCount; ++i) {
        QPixmap image = strip.copy(i * kStateImageSize, 0, kStateImageSize, kStateImageSize);
        image.setMask(image.createMaskFromColor(Qt::white, Qt::MaskInColor));
        m_imageList[i] = image;
    }
    m_bHasImages = true;
    // Lines between the items and buttons at every parent, the root's included.
    // The platform's default style draws no lines; the classic style does.
    if (QStyle* lined = QStyleFactory::create(kLinedStyle)) {
        lined->setParent(this);
        setStyle(lined);
    }
    setRootIsDecorated(true);
}

QPixmap CDudadivTreeView::GetImage(int index) const {
    if (!m_bHasImages || index < 0 || index >= kStateImageCount) {
        return QPixmap();
    }
    return m_imageList[index];
}

QIcon CDudadivTreeView::GetStateIcon(int image, int selectedImage) const {
    if (!m_bHasImages) {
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

void CDudadivTreeView::OnSelchanged(QTreeWidgetItem* current) {
    const CTopicDiff* diff = nullptr;
    const IOLib::Topic* topic = nullptr;
    if (auto* item = dynamic_cast<CDiffTreeItem*>(current)) {
        diff = item->GetDatum().GetTopicDiff();
        topic = item->GetDatum().GetTopic();
    }
    if (m_pFrame) {
        m_pFrame->ShowSelection(diff, topic);
    }
}

void CDudadivTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTreeWidget::scrollTo(index, hint);  // up and down; sideways only by whole columns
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
