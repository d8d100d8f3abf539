#include "viewer/FrameTools.h"

#include <utility>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "viewer/ChangeNavigator.h"
#include "viewer/ChangeStops.h"
#include "viewer/DiffFilterProxy.h"
#include "viewer/DiffStatusBar.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/MoveCounts.h"
#include "viewer/TreeOrder.h"
#include "viewer/TreeSearchBar.h"

namespace {

QAction* MakeAction(QObject* parent, const char* text, const QList<QKeySequence>& keys,
                    const QIcon& icon = QIcon()) {
    auto* action = new QAction(icon, QString::fromUtf8(text), parent);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QString tip = action->text();
    if (!keys.isEmpty()) {
        QStringList names;
        for (const QKeySequence& key : keys) {
            names << key.toString(QKeySequence::NativeText);
        }
        tip += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    action->setToolTip(tip);
    return action;
}

const char* const kNoNextChange = "Следующих изменений нет";
const char* const kNoPreviousChange = "Предыдущих изменений нет";
const char* const kSearchWrapped = "Поиск продолжен с другого конца дерева";

}  // namespace

CFrameTools::CFrameTools(CHelpDiffFrame& frame)
    : QObject(&frame),
      m_frame(frame),
      m_pCounts(std::make_unique<CComparisonCounts>(frame.GetRootDiff())),
      m_pNavigator(new CChangeNavigator(frame, this)) {
    MakeActions();
    MakeWidgets();
    CDudadivTreeView* tree = m_frame.GetTreeView();
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    connect(tree, &QTreeView::expanded, this, [this, tree](const QModelIndex& view) {
        m_expanded.insert(QPersistentModelIndex(tree->SourceIndex(view)));
    });
    connect(tree, &QTreeView::collapsed, this, [this, tree](const QModelIndex& view) {
        m_expanded.remove(QPersistentModelIndex(tree->SourceIndex(view)));
    });
    // The tree laid out anew (with the moves or without): a search looks again.
    // The counts follow the tree.
    connect(tree->GetDiffModel(), &QAbstractItemModel::modelReset, this, [this] {
        m_wanted = QPersistentModelIndex();
        m_expanded.clear();
        CDiffFilterProxy& filter = *m_frame.GetTreeView()->GetFilter();
        if (filter.GetSearchResult()) {
            std::shared_ptr<const CSearchResult> result = Search(filter.IsOnlyDifferences());
            m_pSearchBar->ShowFound(result->GetMatchCount(), true);
            filter.SetFilters(filter.IsOnlyDifferences(), std::move(result));
        }
        ShowTotals();
    });
    const QModelIndex root = tree->model()->index(0, 0);
    if (tree->isExpanded(root)) {
        m_expanded.insert(QPersistentModelIndex(tree->SourceIndex(root)));
    }
    ShowTotals();
    OnCurrentChanged(tree->currentIndex());
}

CFrameTools::~CFrameTools() = default;

const CMoveCounts* CFrameTools::GetMoveCounts() const {
    const CMoves* moves = m_frame.GetTreeView()->GetDiffModel()->GetMoves();
    if (!moves) {
        return nullptr;
    }
    if (!m_pMoveCounts || &m_pMoveCounts->GetMoves() != moves) {
        m_pMoveCounts = std::make_unique<CMoveCounts>(m_frame.GetRootDiff(), *moves);
    }
    return m_pMoveCounts.get();
}

void CFrameTools::ShowTotals() {
    if (const CMoveCounts* moved = GetMoveCounts()) {
        m_pStatusBar->SetTotals(moved->GetTotals(), m_frame.Differs());
    } else {
        m_pStatusBar->SetTotals(m_pCounts->GetTotals(), m_frame.Differs());
    }
}

void CFrameTools::MakeActions() {
    QStyle* style = m_frame.style();
    m_pNext = MakeAction(this, "Следующее изменение",
                         {QKeySequence(Qt::Key_F8), QKeySequence(Qt::ALT | Qt::Key_Down)},
                         style->standardIcon(QStyle::SP_ArrowDown));
    m_pPrevious =
        MakeAction(this, "Предыдущее изменение",
                   {QKeySequence(Qt::SHIFT | Qt::Key_F8), QKeySequence(Qt::ALT | Qt::Key_Up)},
                   style->standardIcon(QStyle::SP_ArrowUp));
    m_pOnlyDifferences = MakeAction(this, "Только различия", {QKeySequence(Qt::CTRL | Qt::Key_D)});
    m_pOnlyDifferences->setCheckable(true);
    m_pExpandChanges = MakeAction(this, "Развернуть изменения", {});
    m_pFind = MakeAction(this, "Найти", {QKeySequence(Qt::CTRL | Qt::Key_F)});
    m_pCopyName = MakeAction(this, "Копировать имя", {QKeySequence(Qt::CTRL | Qt::Key_C)});
    // Ctrl+C copies an item's name only where the tree has the keyboard, and
    // stays the fields' own elsewhere.
    m_pCopyName->setShortcutContext(Qt::WidgetShortcut);

    connect(m_pNext, &QAction::triggered, this, &CFrameTools::NextChange);
    connect(m_pPrevious, &QAction::triggered, this, &CFrameTools::PreviousChange);
    connect(m_pOnlyDifferences, &QAction::toggled, this, &CFrameTools::SetOnlyDifferences);
    connect(m_pExpandChanges, &QAction::triggered, this, &CFrameTools::ExpandChanges);
    connect(m_pFind, &QAction::triggered, this, &CFrameTools::OpenSearch);
    connect(m_pCopyName, &QAction::triggered, this, &CFrameTools::CopyName);
}

void CFrameTools::MakeWidgets() {
    m_pToolBar = new QToolBar(QString::fromUtf8("Сравнение"), &m_frame);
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
    // The button that shows the actions a narrow window has no room for.
    if (auto* more = m_pToolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(QString::fromUtf8("Другие команды"));
    }

    m_pSearchBar = new CTreeSearchBar(&m_frame);
    connect(m_pSearchBar, &CTreeSearchBar::SearchChanged, this, &CFrameTools::RunSearch);
    connect(m_pSearchBar, &CTreeSearchBar::FindNext, this, &CFrameTools::FindMatch);
    connect(m_pSearchBar, &CTreeSearchBar::Closed, this, [this] {
        ApplyFilters(m_pOnlyDifferences->isChecked(), nullptr);
        m_pSearchBar->ShowFound(0, false);
        m_frame.GetTreeView()->setFocus(Qt::OtherFocusReason);
    });

    m_pStatusBar = new CDiffStatusBar(&m_frame);
    m_pStatusBar->setObjectName(QStringLiteral("comparisonStatusBar"));
    m_pStatusBar->setAccessibleName(QString::fromUtf8("Строка состояния"));

    m_pStatusBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_pSearchBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (auto* layout = qobject_cast<QVBoxLayout*>(m_frame.layout())) {
        // The panes take every change of the window's height.
        layout->setSpacing(0);
        layout->setStretchFactor(static_cast<QWidget*>(m_frame.GetSplitter()), 1);
        layout->insertWidget(0, m_pToolBar);
        layout->insertWidget(1, m_pSearchBar);
        layout->addWidget(m_pStatusBar);
    }

    CDudadivTreeView* tree = m_frame.GetTreeView();
    if (tree->accessibleName().isEmpty()) {
        tree->setAccessibleName(QString::fromUtf8("Дерево сравнения"));
    }
    tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    tree->addAction(m_pOnlyDifferences);
    tree->addAction(m_pExpandChanges);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    tree->addAction(separator);
    tree->addAction(m_pCopyName);
}

void CFrameTools::OnCurrentChanged(const QModelIndex& current) {
    if (!m_bMovingSelection) {
        m_wanted = QPersistentModelIndex();
        m_pStatusBar->ClearNote();
    }
    const CDudadivTreeView& tree = *m_frame.GetTreeView();
    const CMoveItem item = tree.GetDiffModel()->GetMoveItem(tree.SourceIndex(current));
    // Below the root lies everything: the totals say it already. A folder that
    // moved away shows nothing below it; its place's label tells where it went.
    if (!item.GetItem().IsFolder() || !current.parent().isValid() ||
        item.GetState() == MoveItemState::MovedAway) {
        m_pStatusBar->HideBelow();
    } else if (const CMoveCounts* moved = GetMoveCounts()) {
        m_pStatusBar->ShowBelow(moved->GetBelow(item.GetItem()));
    } else {
        m_pStatusBar->ShowBelow(m_pCounts->GetBelow(item.GetItem()));
    }
}

void CFrameTools::NextChange() {
    m_pStatusBar->ClearNote();
    if (!m_pNavigator->Next()) {
        m_pStatusBar->ShowNote(QString::fromUtf8(kNoNextChange));
    }
}

void CFrameTools::PreviousChange() {
    m_pStatusBar->ClearNote();
    if (!m_pNavigator->Previous()) {
        m_pStatusBar->ShowNote(QString::fromUtf8(kNoPreviousChange));
    }
}

void CFrameTools::SetOnlyDifferences(bool only) {
    if (m_pOnlyDifferences->isChecked() != only) {
        m_pOnlyDifferences->setChecked(only);  // comes back here through toggled
        return;
    }
    CDiffFilterProxy* filter = m_frame.GetTreeView()->GetFilter();
    if (filter->IsOnlyDifferences() == only) {
        return;
    }
    ApplyFilters(only, filter->GetSearchResult() ? Search(only) : nullptr);
}

std::shared_ptr<const CSearchResult> CFrameTools::Search(bool onlyDifferences) const {
    const CTreeSearcher searcher(m_pSearchBar->GetText());
    return searcher.Search(m_frame.GetRootDiff(), m_pSearchBar->GetScope(), onlyDifferences,
                           m_frame.GetTreeView()->GetDiffModel()->GetMoves());
}

void CFrameTools::ApplyFilters(bool only, std::shared_ptr<const CSearchResult> search) {
    CDudadivTreeView& tree = *m_frame.GetTreeView();
    CDiffFilterProxy& filter = *tree.GetFilter();
    const QModelIndex current = tree.SourceIndex(tree.currentIndex());
    // The selection moves up to the nearest item that stays, before the filter
    // hides anything, so that the view never picks another item of its own.
    QModelIndex staying = current;
    while (staying.isValid() && !filter.WouldKeepWithAncestors(staying, only, search.get())) {
        staying = staying.parent();
    }
    m_bMovingSelection = true;
    if (staying != current && staying.isValid()) {
        if (!m_wanted.isValid()) {
            m_wanted = current;
        }
        tree.setCurrentIndex(tree.ViewIndex(staying));
    }
    filter.SetFilters(only, std::move(search));
    // What was expanded and is shown again, expanded again.
    QModelIndexList expand;
    for (const QPersistentModelIndex& item : std::as_const(m_expanded)) {
        if (item.isValid() && filter.KeepsWithAncestors(item)) {
            const QModelIndex view = tree.ViewIndex(item);
            if (view.isValid() && !tree.isExpanded(view)) {
                expand << view;
            }
        }
    }
    if (!expand.isEmpty()) {
        tree.ExpandAll(expand);
    }
    if (m_wanted.isValid() && filter.KeepsWithAncestors(m_wanted)) {
        const QModelIndex wanted = tree.ViewIndex(m_wanted);
        m_wanted = QPersistentModelIndex();
        m_pNavigator->SelectInTree(wanted);
    }
    m_bMovingSelection = false;
    if (tree.currentIndex().isValid()) {
        tree.scrollTo(tree.currentIndex());
    }
}

void CFrameTools::ExpandChanges() {
    CDudadivTreeView& tree = *m_frame.GetTreeView();
    const CDiffTreeModel& model = *tree.GetDiffModel();
    const CDiffFilterProxy& filter = *tree.GetFilter();
    const CChangeStops& stops = m_pNavigator->GetStops();
    // Only the folders that the steps from change to change look into lie on
    // the way to one: every other folder is a difference itself or holds none.
    QModelIndexList records;
    std::vector<QModelIndex> pending{model.GetRootIndex()};
    while (!pending.empty()) {
        const QModelIndex at = pending.back();
        pending.pop_back();
        if (!filter.Keeps(at)) {
            continue;
        }
        const QModelIndex view = tree.ViewIndex(at);
        if (!filter.hasChildren(view)) {
            continue;
        }
        records << view;
        for (int row = model.rowCount(at); row-- > 0;) {
            const QModelIndex child = model.index(row, 0, at);
            if (stops.Enters(model.GetMoveItem(child))) {
                pending.push_back(child);
            }
        }
    }
    tree.ExpandAll(records);
}

void CFrameTools::OpenSearch() {
    m_pSearchBar->Open();
}

void CFrameTools::CloseSearch() {
    if (m_pSearchBar->isVisibleTo(&m_frame) ||
        m_frame.GetTreeView()->GetFilter()->GetSearchResult()) {
        m_pSearchBar->Close();
    }
}

void CFrameTools::RunSearch() {
    const bool only = m_pOnlyDifferences->isChecked();
    if (m_pSearchBar->GetText().isEmpty()) {
        ApplyFilters(only, nullptr);
        m_pSearchBar->ShowFound(0, false);
        return;
    }
    std::shared_ptr<const CSearchResult> result = Search(only);
    const std::size_t matches = result->GetMatchCount();
    ApplyFilters(only, std::move(result));
    m_pSearchBar->ShowFound(matches, true);
    if (matches <= kExpandedMatchesLimit) {
        ExpandSearchResult();
    }
}

// Every folder the search kept for what it holds, expanded.
void CFrameTools::ExpandSearchResult() {
    CDudadivTreeView& tree = *m_frame.GetTreeView();
    const CDiffFilterProxy& filter = *tree.GetFilter();
    QModelIndexList folders;
    std::vector<QModelIndex> pending{filter.index(0, 0)};
    while (!pending.empty()) {
        const QModelIndex at = pending.back();
        pending.pop_back();
        if (!at.isValid() || !filter.hasChildren(at)) {
            continue;
        }
        folders << at;
        for (int row = filter.rowCount(at); row-- > 0;) {
            pending.push_back(filter.index(row, 0, at));
        }
    }
    tree.ExpandAll(folders);
}

void CFrameTools::FindMatch(bool forward) {
    CDudadivTreeView& tree = *m_frame.GetTreeView();
    const CDiffFilterProxy& filter = *tree.GetFilter();
    const CSearchResult* result = filter.GetSearchResult();
    if (!result || result->GetMatchCount() == 0) {
        return;
    }
    const IndexTest enter = [](const QModelIndex&) { return true; };
    const IndexTest found = [&](const QModelIndex& at) {
        return result->IsMatch(filter.ItemAt(at).GetObject());
    };
    const QModelIndex from = tree.currentIndex();
    QModelIndex match =
        forward ? FindAfter(filter, from, enter, found) : FindBefore(filter, from, enter, found);
    m_pStatusBar->ClearNote();
    if (!match.isValid()) {
        match = forward ? FindAfter(filter, QModelIndex(), enter, found)
                        : FindBefore(filter, QModelIndex(), enter, found);
        if (match.isValid() && match != from) {
            m_pStatusBar->ShowNote(QString::fromUtf8(kSearchWrapped));
        }
    }
    if (match.isValid()) {
        m_wanted = QPersistentModelIndex();
        m_bMovingSelection = true;  // keeps the note
        m_pNavigator->SelectInTree(match);
        m_bMovingSelection = false;
    }
}

void CFrameTools::CopyName() const {
    const CDudadivTreeView& tree = *m_frame.GetTreeView();
    const QModelIndex current = tree.SourceIndex(tree.currentIndex());
    if (current.isValid()) {
        QGuiApplication::clipboard()->setText(tree.GetDiffModel()->GetLabel(current));
    }
}
