#include "viewer/HelpDiffFrame.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

#include "compare/Matching.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/EmptyView.h"
#include "viewer/StateImages.h"
#include "viewer/TopicFormView.h"

namespace {

enum Pane { PANE_TREE = 0, PANE_RIGHT = 1 };

const char* const kSizeKey = "ComparisonWindow/size";
const char* const kTreeWidthKey = "ComparisonWindow/treeWidth";

struct FolderStateImages {
    int folder;
    int folderSelected;
    int topic;
};

FolderStateImages ImagesOf(CHelpDiffFrame::FolderState state) {
    switch (state) {
        case CHelpDiffFrame::FOLDER_REMOVED:
            return {IMAGE_REMOVED_FOLDER, IMAGE_REMOVED_FOLDER_SELECTED, IMAGE_REMOVED_TOPIC};
        case CHelpDiffFrame::FOLDER_ADDED:
            return {IMAGE_ADDED_FOLDER, IMAGE_ADDED_FOLDER_SELECTED, IMAGE_ADDED_TOPIC};
        case CHelpDiffFrame::FOLDER_UNCHANGED:
        default:
            return {IMAGE_FOLDER, IMAGE_FOLDER_SELECTED, IMAGE_TOPIC};
    }
}

// Records made by the comparison always point at their folder and topic; an
// empty name stands in for a record that does not.
const IOLib::String& NameOf(const IOLib::HelpFolder* folder) {
    static const IOLib::String kEmpty;
    return folder ? folder->name : kEmpty;
}

const IOLib::String& TitleOf(const IOLib::Topic* topic) {
    static const IOLib::String kEmpty;
    return topic ? topic->title : kEmpty;
}

void InsertTopics(QTreeWidgetItem* parent, const std::vector<IOLib::Topic*>& topics, int image) {
    for (const IOLib::Topic* topic : topics) {
        CHelpDiffFrame::InsertTreeItem(parent, image, image, TitleOf(topic),
                                       CDiffTreeItem::LABEL_FIRST_WORD,
                                       CDiffTreeItem::Datum::Of(topic));
    }
}

}  // namespace

CHelpDiffFrame::CHelpDiffFrame(std::unique_ptr<IOLib::Help> oldHelp,
                               std::unique_ptr<IOLib::Help> newHelp)
    : m_oldHelp(std::move(oldHelp)), m_newHelp(std::move(newHelp)) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_differs = CompareHelp(m_oldHelp.get(), m_newHelp.get(), m_rootDiff);
}

CHelpDiffFrame::CHelpDiffFrame(CHelpComparison comparison)
    : m_oldHelp(std::move(comparison.oldHelp)),
      m_newHelp(std::move(comparison.newHelp)),
      m_rootDiff(std::move(comparison.rootDiff)),
      m_differs(comparison.differs) {
    setAttribute(Qt::WA_DeleteOnClose);
}

CHelpDiffFrame::~CHelpDiffFrame() {
    // The panes point into the files and records, so they go first, and the
    // tree must not report the selection changes of its own destruction.
    if (CDudadivTreeView* tree = GetTreeView()) {
        tree->m_pFrame = nullptr;
    }
    delete m_splitter;
    m_splitter = nullptr;
    m_oldHelp.reset();
    m_newHelp.reset();
}

void CHelpDiffFrame::Create(const QString& title) {
    setWindowTitle(title);
    OnCreateClient();
    AddZoomActions();
}

QSize CHelpDiffFrame::SavedWindowSize() {
    const QSize size = QSettings().value(kSizeKey).toSize();
    return size.isValid() && !size.isEmpty() ? size : QSize();
}

int CHelpDiffFrame::SavedTreeWidth() {
    return std::max(0, QSettings().value(kTreeWidthKey).toInt());
}

void CHelpDiffFrame::SaveSettings() const {
    QSettings settings;
    settings.setValue(kSizeKey, size());
    if (m_splitter) {
        settings.setValue(kTreeWidthKey, m_splitter->sizes().value(PANE_TREE));
    }
}

void CHelpDiffFrame::closeEvent(QCloseEvent* event) {
    SaveSettings();
    QWidget::closeEvent(event);
}

void CHelpDiffFrame::AddZoomActions() {
    struct Zoom {
        const char* name;
        QList<QKeySequence> keys;
        void (CHelpDiffFrame::*apply)();
    };
    const Zoom zooms[] = {
        {"Крупнее",
         {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus),
          QKeySequence::ZoomIn},
         &CHelpDiffFrame::ZoomIn},
        {"Мельче",
         {QKeySequence(Qt::CTRL | Qt::Key_Minus), QKeySequence::ZoomOut},
         &CHelpDiffFrame::ZoomOut},
        {"Обычный размер", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &CHelpDiffFrame::ResetZoom},
    };
    for (const Zoom& zoom : zooms) {
        auto* action = new QAction(QString::fromUtf8(zoom.name), this);
        QList<QKeySequence> keys;
        for (const QKeySequence& key : zoom.keys) {
            if (!key.isEmpty() && !keys.contains(key)) {
                keys << key;
            }
        }
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, zoom.apply);
        addAction(action);
    }
}

void CHelpDiffFrame::SetZoom(int zoom) {
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (auto* form = qobject_cast<CTopicFormView*>(GetRightView())) {
        form->SetFontPixels(CTopicFormView::kFieldFontPixels + m_zoom * kZoomStepPixels);
    }
}

void CHelpDiffFrame::OnCreateClient() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);

    auto* tree = new CDudadivTreeView(m_splitter);
    tree->OnInitialUpdate();
    m_splitter->addWidget(tree);
    m_splitter->addWidget(new CEmptyView(m_splitter));
    SetPaneStretch();
    const int saved = SavedTreeWidth();
    const int treeWidth = saved > 0 ? saved : kInitialTreeWidth;
    m_splitter->setSizes({treeWidth, kFrameWidth - treeWidth - m_splitter->handleWidth()});

    tree->m_pFrame = this;
    FillTree();
}

// The right column takes every change of the window's width.
void CHelpDiffFrame::SetPaneStretch() {
    m_splitter->setStretchFactor(PANE_TREE, 0);
    m_splitter->setStretchFactor(PANE_RIGHT, 1);
}

CDudadivTreeView* CHelpDiffFrame::GetTreeView() const {
    return m_splitter ? static_cast<CDudadivTreeView*>(m_splitter->widget(PANE_TREE)) : nullptr;
}

QWidget* CHelpDiffFrame::GetRightView() const {
    return m_splitter ? m_splitter->widget(PANE_RIGHT) : nullptr;
}

void CHelpDiffFrame::FillTree() {
    CDudadivTreeView* tree = GetTreeView();
    const int offset = m_differs ? kChangedOffset : 0;
    // Built detached and added at once: far quicker than item by item into a live tree.
    std::unique_ptr<CDiffTreeItem> root(InsertGroupDiff(
        nullptr, IMAGE_FOLDER + offset, IMAGE_FOLDER_SELECTED + offset, m_rootDiff));
    tree->addTopLevelItem(root.get());
    root.release()->setExpanded(true);
}

void CHelpDiffFrame::ShowSelection(const CTopicDiff* diff, const IOLib::Topic* topic) {
    CTopicFormView* form = nullptr;
    std::unique_ptr<QWidget> next;
    if (diff || topic) {
        auto topicView = std::make_unique<CTopicFormView>();
        form = topicView.get();
        next = std::move(topicView);
    } else {
        next = std::make_unique<CEmptyView>();
    }
    // The splitter keeps the pane's size, so the tree keeps the width it has.
    std::unique_ptr<QWidget> previous(m_splitter->replaceWidget(PANE_RIGHT, next.get()));
    if (!previous) {
        return;  // nothing was replaced; the right pane stays as it was
    }
    next.release();  // the splitter owns it now
    // A replacing widget gets no stretch factor of its own: without this the
    // panes would share every later change of the window's width.
    SetPaneStretch();
    if (form) {
        // Every topic of this window shows at the window's zoom.
        form->SetFontPixels(CTopicFormView::kFieldFontPixels + m_zoom * kZoomStepPixels);
        connect(form, &CTopicFormView::ZoomRequested, this,
                [this](int steps) { SetZoom(m_zoom + steps); });
        form->ShowTopic(diff, topic);
    }
}

CDiffTreeItem* CHelpDiffFrame::InsertTreeItem(QTreeWidgetItem* parent, int image, int selectedImage,
                                              const IOLib::String& label,
                                              CDiffTreeItem::LabelKind labelKind,
                                              CDiffTreeItem::Datum datum) {
    auto item = std::make_unique<CDiffTreeItem>(label, labelKind, image, selectedImage, datum);
    if (parent) {
        parent->addChild(item.get());  // the parent owns it from here
    }
    return item.release();
}

CDiffTreeItem* CHelpDiffFrame::InsertGroupDiff(QTreeWidgetItem* parent, int image,
                                               int selectedImage, const CFolderDiff& record) {
    CDiffTreeItem* item = InsertTreeItem(parent, image, selectedImage, NameOf(record.m_group),
                                         CDiffTreeItem::LABEL_WHOLE, CDiffTreeItem::Datum());
    // A detached item is ours until it is returned, should filling it run out of memory.
    std::unique_ptr<CDiffTreeItem> detached(parent ? nullptr : item);
    for (const IOLib::HelpFolder* folder : record.m_removedGroups) {
        InsertFolderTree(item, IMAGE_REMOVED_FOLDER, IMAGE_REMOVED_FOLDER_SELECTED, *folder,
                         FOLDER_REMOVED);
    }
    for (const IOLib::HelpFolder* folder : record.m_sameGroups) {
        InsertFolderTree(item, IMAGE_FOLDER, IMAGE_FOLDER_SELECTED, *folder, FOLDER_UNCHANGED);
    }
    for (const IOLib::HelpFolder* folder : record.m_addedGroups) {
        InsertFolderTree(item, IMAGE_ADDED_FOLDER, IMAGE_ADDED_FOLDER_SELECTED, *folder,
                         FOLDER_ADDED);
    }
    for (const CFolderDiff& changed : record.m_changedGroups) {
        InsertGroupDiff(item, IMAGE_CHANGED_FOLDER, IMAGE_CHANGED_FOLDER_SELECTED, changed);
    }
    InsertTopics(item, record.m_removedElements, IMAGE_REMOVED_TOPIC);
    InsertTopics(item, record.m_sameElements, IMAGE_TOPIC);
    InsertTopics(item, record.m_addedElements, IMAGE_ADDED_TOPIC);
    for (const CTopicDiff& changed : record.m_changedElements) {
        InsertTreeItem(item, IMAGE_CHANGED_TOPIC, IMAGE_CHANGED_TOPIC, TitleOf(changed.m_element),
                       CDiffTreeItem::LABEL_FIRST_WORD, CDiffTreeItem::Datum::Of(&changed));
    }
    detached.release();
    return item;
}

CDiffTreeItem* CHelpDiffFrame::InsertFolderTree(QTreeWidgetItem* parent, int image,
                                                int selectedImage, const IOLib::HelpFolder& folder,
                                                FolderState state) {
    const FolderStateImages images = ImagesOf(state);
    CDiffTreeItem* item = InsertTreeItem(parent, image, selectedImage, folder.name,
                                         CDiffTreeItem::LABEL_WHOLE, CDiffTreeItem::Datum());
    std::unique_ptr<CDiffTreeItem> detached(parent ? nullptr : item);
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        InsertFolderTree(item, images.folder, images.folderSelected, *folder.subfolders.GetAt(i),
                         state);
    }
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        const IOLib::Topic* topic = folder.topics.GetAt(i);
        InsertTreeItem(item, images.topic, images.topic, topic->title,
                       CDiffTreeItem::LABEL_FIRST_WORD, CDiffTreeItem::Datum::Of(topic));
    }
    detached.release();
    return item;
}
