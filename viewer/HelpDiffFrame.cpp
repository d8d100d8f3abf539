// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/HelpDiffFrame.h"

#include <algorithm>
#include <new>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "compare/Matching.h"
#include "loading/FailureMessage.h"
#include "viewer/DiffStatusBar.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/EmptyView.h"
#include "viewer/FrameTools.h"
#include "viewer/IgnoreMenu.h"
#include "viewer/MoveToggle.h"
#include "viewer/ReloadBar.h"
#include "viewer/ReviewTools.h"
#include "viewer/TopicFormView.h"
#include "viewer/TreeSearchBar.h"
#include "viewer/WordsToggle.h"

namespace {

enum Pane { PANE_TREE = 0, PANE_RIGHT = 1 };

const char* const kErrorCaption = "Ошибка";
const char* const kSizeKey = "ComparisonWindow/size";
const char* const kTreeWidthKey = "ComparisonWindow/treeWidth";

// Hands a task to the windows' thread; the application's object lives as long
// as any window.
void PostToGuiThread(std::function<void()> task) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(application, std::move(task), Qt::QueuedConnection);
    }
}

}  // namespace

CHelpDiffFrame::CHelpDiffFrame(std::unique_ptr<IOLib::Help> oldHelp,
                               std::unique_ptr<IOLib::Help> newHelp)
    : CHelpDiffFrame([&] {
          CHelpComparison comparison;
          comparison.oldHelp = std::move(oldHelp);
          comparison.newHelp = std::move(newHelp);
          comparison.differs =
              CompareHelp(comparison.oldHelp.get(), comparison.newHelp.get(), comparison.rootDiff);
          return comparison;
      }()) {}

CHelpDiffFrame::CHelpDiffFrame(CHelpComparison comparison)
    : m_session(std::make_unique<CComparisonSession>(
          std::make_shared<const CHelpComparison>(std::move(comparison)), PostToGuiThread)) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_session->AddObserver(*this);
}

CHelpDiffFrame::~CHelpDiffFrame() {
    m_session->RemoveObserver(*this);
    // The tools and panes read the session, so they go first.
    delete m_pWordsToggle;
    m_pWordsToggle = nullptr;
    delete m_pIgnoreMenu;
    m_pIgnoreMenu = nullptr;
    delete m_pReview;
    m_pReview = nullptr;
    delete m_pMoveToggle;
    m_pMoveToggle = nullptr;
    delete m_pTools;
    m_pTools = nullptr;
    delete m_splitter;
    m_splitter = nullptr;
}

void CHelpDiffFrame::Create(const QString& title) {
    setWindowTitle(title);
    OnCreateClient();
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

// On the toolbar by its picture, beside the tools of the tree.
void CHelpDiffFrame::AddReloadAction() {
    m_pReload = new QAction(style()->standardIcon(QStyle::SP_BrowserReload),
                            QString::fromUtf8("Обновить"), this);
    m_pReload->setShortcut(QKeySequence(Qt::Key_F5));
    m_pReload->setShortcutContext(Qt::WindowShortcut);
    m_pReload->setToolTip(QString::fromUtf8("Обновить: сравнить файлы заново (F5)"));
    connect(m_pReload, &QAction::triggered, this, [this] { Reload(); });
    addAction(m_pReload);
    QToolBar* toolBar = m_pTools->GetToolBar();
    toolBar->addSeparator();
    toolBar->addAction(m_pReload);
    if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(m_pReload))) {
        button->setAccessibleName(m_pReload->text());
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

bool CHelpDiffFrame::CompareAgain(const CDiffOptions& options) {
    if (!m_renewer) {
        return false;
    }
    m_renewer(RenewSource::LoadedFiles, options);
    return true;
}

void CHelpDiffFrame::RenewalEnded(bool renewed) {
    if (m_pIgnoreMenu) {
        m_pIgnoreMenu->Sync(renewed);
    }
}

bool CHelpDiffFrame::Reload() {
    if (!m_renewer) {
        return false;
    }
    m_renewer(RenewSource::FilesOnDisk, GetOptions());
    return true;
}

void CHelpDiffFrame::WatchFiles(const QString& oldName, const QString& newName,
                                const CFileStamp& oldStamp, const CFileStamp& newStamp) {
    if (m_pReloadBar) {
        m_pReloadBar->Watch(oldName, newName, oldStamp, newStamp);
    }
}

void CHelpDiffFrame::SetZoom(int zoom) {
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (CTopicFormView* form = GetForm()) {
        form->SetFontPixels(CTopicFormView::kFieldFontPixels + m_zoom * kZoomStepPixels);
    }
}

void CHelpDiffFrame::OnCreateClient() {
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    auto* tree = new CDudadivTreeView(m_splitter);
    tree->OnInitialUpdate();
    m_splitter->addWidget(tree);
    m_splitter->addWidget(new CEmptyView(m_splitter));
    SetPaneStretch();
    const int saved = SavedTreeWidth();
    const int treeWidth = saved > 0 ? saved : kInitialTreeWidth;
    m_splitter->setSizes({treeWidth, kFrameWidth - treeWidth - m_splitter->handleWidth()});
    tree->ShowSession(*m_session);

    m_pTools = new CFrameTools(*m_session, *tree, *this);
    AddZoomActions();
    m_pMoveToggle = new CMoveToggle(*m_session, *tree, *m_pTools->GetToolBar(),
                                    *m_pTools->GetStatusBar(), *this);
    m_pWordsToggle = new CWordsToggle(*m_session, *m_pTools->GetToolBar(), *tree, *this);
    // A choice compares the files as loaded again; without a renewer the
    // choice goes back to the options in force.
    m_pIgnoreMenu = new CIgnoreMenu(*m_session, *m_pTools->GetToolBar(), *this,
                                    [this](const CDiffOptions& options) {
                                        if (!CompareAgain(options)) {
                                            RenewalEnded(false);
                                        }
                                    });
    m_pReloadBar = new CReloadBar(this);
    connect(m_pReloadBar, &CReloadBar::ReloadRequested, this, [this] { Reload(); });
    AddReloadAction();
    m_pReview = new CReviewTools(*m_session, *tree, *m_pTools->GetToolBar(),
                                 *m_pTools->GetStatusBar(), *this);

    // The panes take every change of the window's height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* bar :
         {static_cast<QWidget*>(m_pTools->GetToolBar()), static_cast<QWidget*>(m_pReloadBar),
          static_cast<QWidget*>(m_pTools->GetSearchBar())}) {
        bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        layout->addWidget(bar);
    }
    layout->addWidget(m_splitter, 1);
    m_pReview->GetNoteBar()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_pReview->GetNoteBar());
    m_pTools->GetStatusBar()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_pTools->GetStatusBar());
}

void CHelpDiffFrame::OpenReview(const std::string& folder, const std::string& oldName,
                                const std::string& newName) {
    if (m_pReview) {
        m_pReview->OpenStore(folder, oldName, newName);
    }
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

CTopicFormView* CHelpDiffFrame::GetForm() const {
    return qobject_cast<CTopicFormView*>(GetRightView());
}

void CHelpDiffFrame::OnCurrentChanged() {
    ShowCurrent();
}

void CHelpDiffFrame::OnScriptsChanged() {
    ShowCurrent();
}

void CHelpDiffFrame::OnFailure(std::exception_ptr failure) {
    ReportFailure(failure);
}

void CHelpDiffFrame::ShowCurrent() {
    if (!m_splitter) {
        return;  // no panes yet
    }
    const CShownTopic& shown = m_session->GetShown();
    CTopicFormView* form = nullptr;
    std::unique_ptr<QWidget> next;
    if (!shown.IsNone()) {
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
    if (m_pReview) {
        m_pReview->PlaceNoteAfter(*m_splitter->widget(PANE_RIGHT));
    }
    if (form) {
        // Every topic of this window shows at the window's zoom.
        form->SetFontPixels(CTopicFormView::kFieldFontPixels + m_zoom * kZoomStepPixels);
        connect(form, &CTopicFormView::ZoomRequested, this,
                [this](int steps) { SetZoom(m_zoom + steps); });
        form->ShowTopic(shown.scripts, shown.diff ? nullptr : shown.topic, m_session->GetMode());
        connect(form, &CTopicFormView::ModeChosen, this,
                [this](TopicMode mode) { m_session->SetMode(mode); });
        OnModeChanged();
        OnHitChanged();
    }
}

// The current place, if there is one, stays selected in the new mode.
void CHelpDiffFrame::OnModeChanged() {
    if (CTopicFormView* form = GetForm(); form && m_session->GetShown().diff) {
        form->ShowMode(m_session->GetMode());
        OnPlaceChanged();
    }
}

void CHelpDiffFrame::OnHitChanged() {
    CTopicFormView* form = GetForm();
    const int hit = m_session->GetHit();
    if (form && hit >= 0) {
        form->SelectHit(m_session->GetHits()[static_cast<std::size_t>(hit)]);
    }
}

// One selected place at a time, scrolled into view.
void CHelpDiffFrame::OnPlaceChanged() {
    CTopicFormView* form = GetForm();
    const int place = m_session->GetPlace();
    if (form && place >= 0) {
        form->SelectPlace(m_session->GetPlaces()[static_cast<std::size_t>(place)]);
    }
}

void CHelpDiffFrame::ReportFailure(std::exception_ptr failure) {
    if (m_reportFailure) {
        m_reportFailure(failure);
    } else {
        ShowFailureBox(failure);
    }
}

void CHelpDiffFrame::ShowFailureBox(std::exception_ptr failure) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(kErrorCaption),
                    QString::fromStdString(FailureMessage(failure)), QMessageBox::Ok, this);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}
