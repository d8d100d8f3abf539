// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/FrameTools.h"

#include <utility>
#include <vector>

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "viewer/DiffStatusBar.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/HelpText.h"
#include "viewer/ItemText.h"
#include "viewer/TreeSearchBar.h"
#include "viewer/WindowActions.h"

namespace {

QAction* MakeAction(QObject* parent, const char* text, const QList<QKeySequence>& keys,
                    const QIcon& icon = QIcon()) {
    return MakeWindowAction(parent, QString::fromUtf8(text), keys, icon);
}

const char* const kNoNextChange = "Следующих изменений нет";
const char* const kNoPreviousChange = "Предыдущих изменений нет";
const char* const kSearchWrapped = "Поиск продолжен с другого конца дерева";

}  // namespace

CFrameTools::CFrameTools(CComparisonSession& session, CDudadivTreeView& tree, QWidget& window)
    : QObject(&window), m_session(session), m_tree(tree), m_navigator(session) {
    MakeActions(window);
    MakeWidgets(window);
    m_session.AddObserver(*this);
    ShowTotals();
    OnCurrentChanged();
}

CFrameTools::~CFrameTools() {
    m_session.RemoveObserver(*this);
}

void CFrameTools::ShowTotals() {
    const CMoveCountsOf totals = m_session.GetTotals();
    if (m_session.IsShowingMoves()) {
        m_pStatusBar->SetTotals(totals, m_session.Differs());
    } else {
        m_pStatusBar->SetTotals(totals.items, m_session.Differs());
    }
}

void CFrameTools::MakeActions(QWidget& window) {
    QStyle* style = window.style();
    const CChangeStepActions steps = MakeChangeStepActions(this, *style);
    m_pNext = steps.next;
    m_pPrevious = steps.previous;
    m_pOnlyDifferences = steps.onlyDifferences;
    m_pExpandChanges =
        MakeAction(this, "Развернуть изменения", {QKeySequence(Qt::CTRL | Qt::Key_E)});
    m_pFind = MakeAction(this, "Найти", {QKeySequence(Qt::CTRL | Qt::Key_F)});
    m_pCopyName = MakeAction(this, "Копировать имя", {QKeySequence(Qt::CTRL | Qt::Key_C)});
    // Ctrl+C copies an item's name only where the tree has the keyboard, and
    // stays the fields' own elsewhere.
    m_pCopyName->setShortcutContext(Qt::WidgetShortcut);
    m_pCopyTitle = MakeAction(this, "Копировать заголовок", {});
    m_pCopyPath = MakeAction(this, "Копировать путь", {});

    connect(m_pNext, &QAction::triggered, this, &CFrameTools::NextChange);
    connect(m_pPrevious, &QAction::triggered, this, &CFrameTools::PreviousChange);
    connect(m_pOnlyDifferences, &QAction::toggled, this, &CFrameTools::SetOnlyDifferences);
    connect(m_pExpandChanges, &QAction::triggered, this, &CFrameTools::ExpandChanges);
    connect(m_pFind, &QAction::triggered, this, &CFrameTools::OpenSearch);
    connect(m_pCopyName, &QAction::triggered, this, &CFrameTools::CopyName);
    connect(m_pCopyTitle, &QAction::triggered, this, &CFrameTools::CopyTitle);
    connect(m_pCopyPath, &QAction::triggered, this, &CFrameTools::CopyPath);
}

void CFrameTools::MakeWidgets(QWidget& window) {
    m_pToolBar = new QToolBar(QString::fromUtf8("Сравнение"), &window);
    m_pToolBar->setObjectName(QStringLiteral("comparisonToolBar"));
    m_pToolBar->setAccessibleName(m_pToolBar->windowTitle());
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction* action : {m_pPrevious, m_pNext}) {
        m_pToolBar->addAction(action);
    }
    m_pToolBar->addSeparator();
    for (QAction* action : {m_pOnlyDifferences, m_pExpandChanges}) {
        m_pToolBar->addAction(action);
    }
    m_pToolBar->addSeparator();
    m_pToolBar->addAction(m_pFind);
    for (QAction* action : m_pToolBar->actions()) {
        if (QWidget* button = m_pToolBar->widgetForAction(action)) {
            button->setAccessibleName(action->text());
        }
    }
    m_pToolBar->installEventFilter(this);
    // The button that shows the actions a narrow window has no room for.
    if (auto* more = m_pToolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(QString::fromUtf8("Другие команды"));
    }

    m_pSearchBar = new CTreeSearchBar(&window);
    connect(m_pSearchBar, &CTreeSearchBar::SearchChanged, this, &CFrameTools::RunSearch);
    connect(m_pSearchBar, &CTreeSearchBar::FindNext, this, &CFrameTools::FindMatch);
    connect(m_pSearchBar, &CTreeSearchBar::Closed, this, [this] {
        if (!m_session.GetSearchQuery().IsNone()) {
            m_session.SetSearch(CSearchQuery());
        }
        m_pSearchBar->ShowFound(0, false);
        m_tree.setFocus(Qt::OtherFocusReason);
    });

    m_pStatusBar = new CDiffStatusBar(&window);
    m_pStatusBar->setObjectName(QStringLiteral("comparisonStatusBar"));
    m_pStatusBar->setAccessibleName(QString::fromUtf8("Строка состояния"));

    if (m_tree.accessibleName().isEmpty()) {
        m_tree.setAccessibleName(QString::fromUtf8("Дерево сравнения"));
    }
    m_tree.setContextMenuPolicy(Qt::ActionsContextMenu);
    m_tree.addAction(m_pOnlyDifferences);
    m_tree.addAction(m_pExpandChanges);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_tree.addAction(separator);
    for (QAction* copy : {m_pCopyName, m_pCopyTitle, m_pCopyPath}) {
        m_tree.addAction(copy);
    }
}

bool CFrameTools::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pToolBar &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        FitToolBar();
    }
    return QObject::eventFilter(watched, event);
}

void CFrameTools::FitToolBar() {
    std::vector<QToolButton*> steps;
    for (QAction* action : {m_pPrevious, m_pNext}) {
        if (auto* button = qobject_cast<QToolButton*>(m_pToolBar->widgetForAction(action))) {
            steps.push_back(button);
        }
    }
    for (Qt::ToolButtonStyle style : {Qt::ToolButtonTextBesideIcon, Qt::ToolButtonIconOnly}) {
        for (QToolButton* button : steps) {
            button->setToolButtonStyle(style);
        }
        if (m_pToolBar->sizeHint().width() <= m_pToolBar->width()) {
            break;
        }
    }
}

void CFrameTools::OnCurrentChanged() {
    if (!m_bActing) {
        m_pStatusBar->ClearNote();
    }
    const ItemNode current = m_session.GetCurrent();
    const CMoveItem item = m_session.GetTree().GetMoveItem(current);
    if (current == kNoNode) {
        m_pStatusBar->HideItem();
    } else {
        m_pStatusBar->ShowItem(PlaceOf(item.GetItem()));
    }
    m_pCopyTitle->setEnabled(item.GetItem().IsTopic());
    m_pCopyPath->setEnabled(current != kNoNode && current != CItemTree::kRoot);
    // Below the root lies everything: the totals say it already. A folder that
    // moved away shows nothing below it; its place's label tells where it went.
    if (!item.GetItem().IsFolder() || current == CItemTree::kRoot ||
        item.GetState() == MoveItemState::MovedAway) {
        m_pStatusBar->HideBelow();
    } else if (m_session.IsShowingMoves()) {
        m_pStatusBar->ShowBelow(m_session.GetBelow(current));
    } else {
        m_pStatusBar->ShowBelow(m_session.GetBelow(current).items);
    }
    ShowPlaces();
}

void CFrameTools::OnScriptsChanged() {
    ShowPlaces();
}

void CFrameTools::OnPlaceChanged() {
    ShowPlaces();
}

// The count of the shown topic's places, or what the current place changed.
void CFrameTools::ShowPlaces() {
    const CShownTopic& shown = m_session.GetShown();
    if (!shown.diff) {
        m_pStatusBar->HidePlaces();
        return;
    }
    const std::vector<CTopicPlace>& places = m_session.GetPlaces();
    const int place = m_session.GetPlace();
    if (place < 0) {
        m_pStatusBar->ShowPlaces(places.size());
        return;
    }
    const CTopicPlace& at = places[static_cast<std::size_t>(place)];
    const CChangedText changed = ChangedTextOf((*shown.scripts)[at.field], at.place);
    m_pStatusBar->ShowPlaces(CDiffStatusBar::PlaceText(static_cast<std::size_t>(place) + 1,
                                                       places.size(), DecodeLabel(changed.deleted),
                                                       DecodeLabel(changed.inserted)));
}

// The tree laid out anew (with the moves or without): the counts and what a
// search found follow it.
void CFrameTools::OnRelaid() {
    ShowTotals();
    ShowFound();
}

// A search that ended elsewhere (the way to the other end of a move) closes the field.
void CFrameTools::OnFiltersChanged() {
    if (m_session.GetSearchQuery().IsNone() && !m_pSearchBar->isHidden()) {
        m_pSearchBar->Close();
    }
}

void CFrameTools::ShowFound() {
    const CSearchResult* result = m_session.GetFilter().GetSearchResult();
    m_pSearchBar->ShowFound(result ? result->GetMatchCount() : 0, result != nullptr);
}

void CFrameTools::NextChange() {
    m_pStatusBar->ClearNote();
    if (!m_navigator.Next()) {
        m_pStatusBar->ShowNote(QString::fromUtf8(kNoNextChange));
    }
}

void CFrameTools::PreviousChange() {
    m_pStatusBar->ClearNote();
    if (!m_navigator.Previous()) {
        m_pStatusBar->ShowNote(QString::fromUtf8(kNoPreviousChange));
    }
}

void CFrameTools::SetOnlyDifferences(bool only) {
    if (m_pOnlyDifferences->isChecked() != only) {
        m_pOnlyDifferences->setChecked(only);  // comes back here through toggled
        return;
    }
    m_bActing = true;
    m_session.SetOnlyDifferences(only);
    m_bActing = false;
}

void CFrameTools::ExpandChanges() {
    m_tree.ExpandNodes(m_session.FoldersOnTheWayToChanges());
}

void CFrameTools::OpenSearch() {
    m_pSearchBar->Open();
}

void CFrameTools::CloseSearch() {
    if (!m_pSearchBar->isHidden() || !m_session.GetSearchQuery().IsNone()) {
        m_pSearchBar->Close();
    }
}

void CFrameTools::RunSearch() {
    m_bActing = true;
    m_session.SetSearch(m_pSearchBar->GetQuery());
    m_bActing = false;
    ShowFound();
    const CSearchResult* result = m_session.GetFilter().GetSearchResult();
    if (result && result->GetMatchCount() <= kExpandedMatchesLimit) {
        m_tree.ExpandNodes(m_session.FoldersOnTheWayToMatches());
    }
}

void CFrameTools::FindMatch(bool forward) {
    const CSearchResult* result = m_session.GetFilter().GetSearchResult();
    if (!result || result->GetMatchCount() == 0) {
        return;
    }
    m_pStatusBar->ClearNote();
    bool wrapped = false;
    m_bActing = true;
    m_session.SelectMatch(forward, wrapped);
    m_bActing = false;
    if (wrapped) {
        m_pStatusBar->ShowNote(QString::fromUtf8(kSearchWrapped));
    }
}

void CFrameTools::CopyName() const {
    if (const ItemNode current = m_session.GetCurrent(); current != kNoNode) {
        QGuiApplication::clipboard()->setText(LabelOf(m_session.GetTree().GetItem(current)));
    }
}

void CFrameTools::CopyTitle() const {
    if (const QString title = TitleOf(m_session.GetTree().GetItem(m_session.GetCurrent()));
        !title.isEmpty()) {
        QGuiApplication::clipboard()->setText(title);
    }
}

void CFrameTools::CopyPath() const {
    if (const QString path = PathOf(m_session.GetTree().GetItem(m_session.GetCurrent()));
        !path.isEmpty()) {
        QGuiApplication::clipboard()->setText(path);
    }
}
