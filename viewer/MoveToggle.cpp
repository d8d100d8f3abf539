#include "viewer/MoveToggle.h"

#include <utility>
#include <vector>

#include <QAction>
#include <QLabel>
#include <QSettings>
#include <QSplitter>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "compare/MoveDetection.h"
#include "viewer/DiffFilterProxy.h"
#include "viewer/DiffStatusBar.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/FrameTools.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/MovedItems.h"
#include "viewer/StateImages.h"

const char* const CMoveToggle::kSettingKey = "ComparisonWindow/findMoves";

namespace {

const char* const kToggleText = "Искать перемещения";
const char* const kPlaceDescription = "Другое место перемещённого";
const char* const kSearchClosed = "Поиск закрыт: другое место под него не подходило";

// The view shows the model through its filter.
QModelIndex ModelIndexOf(const CDudadivTreeView& tree, const QModelIndex& view) {
    return tree.SourceIndex(view);
}
QModelIndex ViewIndexOf(const CDudadivTreeView& tree, const QModelIndex& source) {
    return tree.ViewIndex(source);
}

// An item as the items from the root down to it, which stay the same when the
// tree is laid out again.
using ItemPath = std::vector<CDiffItem>;

ItemPath PathOf(const CDiffTreeModel& model, QModelIndex index) {
    ItemPath path;
    for (; index.isValid(); index = model.parent(index)) {
        path.push_back(model.GetItem(index));
    }
    return ItemPath(path.rbegin(), path.rend());
}

// The index of the path's last item, or of the deepest item of it that the
// model still shows; `whole` tells which.
QModelIndex Locate(const CDiffTreeModel& model, const ItemPath& path, bool& whole) {
    whole = false;
    QModelIndex found;
    if (path.empty() || model.GetItem(model.GetRootIndex()) != path.front()) {
        return found;
    }
    found = model.GetRootIndex();
    for (std::size_t depth = 1; depth < path.size(); ++depth) {
        QModelIndex next;
        const int rows = model.rowCount(found);
        for (int row = 0; row < rows && !next.isValid(); ++row) {
            const QModelIndex child = model.index(row, 0, found);
            if (model.GetItem(child) == path[depth]) {
                next = child;
            }
        }
        if (!next.isValid()) {
            return found;
        }
        found = next;
    }
    whole = true;
    return found;
}

// The folders above an item, from the root down.
std::vector<QModelIndex> Above(const CDiffTreeModel& model, const QModelIndex& index) {
    std::vector<QModelIndex> above;
    for (QModelIndex parent = model.parent(index); parent.isValid();
         parent = model.parent(parent)) {
        above.insert(above.begin(), parent);
    }
    return above;
}

void ExpandTo(CDudadivTreeView& tree, const CDiffTreeModel& model, const QModelIndex& index) {
    QModelIndexList views;
    for (const QModelIndex& above : Above(model, index)) {
        if (const QModelIndex view = tree.ViewIndex(above);
            view.isValid() && !tree.isExpanded(view)) {
            views << view;
        }
    }
    tree.ExpandAll(views);
}

}  // namespace

CMoveToggle::CMoveToggle(CHelpDiffFrame& frame, const IOLib::Help& oldHelp,
                         const IOLib::Help& newHelp)
    : QObject(&frame), m_frame(frame), m_oldHelp(oldHelp), m_newHelp(newHelp) {
    m_pAction = new QAction(QString::fromUtf8(kToggleText), this);
    m_pAction->setCheckable(true);
    if (const QPixmap picture = m_frame.GetTreeView()->GetImage(IMAGE_MOVED_HERE_FOLDER);
        !picture.isNull()) {
        m_pAction->setIcon(QIcon(picture));
    }
    m_pAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    m_pAction->setShortcutContext(Qt::WindowShortcut);
    m_pAction->setToolTip(m_pAction->text() + QStringLiteral(" (") +
                          m_pAction->shortcut().toString(QKeySequence::NativeText) +
                          QStringLiteral(")"));
    m_frame.addAction(m_pAction);  // the key works wherever the window has the keyboard

    CDudadivTreeView* tree = m_frame.GetTreeView();
    tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    tree->addAction(separator);
    tree->addAction(m_pAction);

    m_pPlace = CDiffStatusBar::MakeElidedLabel(&m_frame);
    m_pPlace->setObjectName(QStringLiteral("movePlace"));
    // Its text is its name for assistive technology, which reads it as it changes.
    m_pPlace->setAccessibleDescription(QString::fromUtf8(kPlaceDescription));
    m_pPlace->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pPlace->hide();
    if (CFrameTools* tools = m_frame.GetTools()) {
        QToolBar* toolBar = tools->GetToolBar();
        toolBar->addSeparator();
        toolBar->addAction(m_pAction);
        if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(m_pAction))) {
            button->setAccessibleName(m_pAction->text());
            // The picture alone, so that the button fits beside the others in a
            // window of the usual width; the tooltip and the menus have the words.
            if (!m_pAction->icon().isNull()) {
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            }
        }
        // Cut short rather than widen the window; the tooltip has it whole.
        m_pPlace->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tools->GetStatusBar()->addWidget(m_pPlace, 2);  // wider than the counts beside it
    } else if (auto* layout = qobject_cast<QVBoxLayout*>(m_frame.layout())) {
        // Below the panes, which keep every change of the window's height.
        m_pPlace->setContentsMargins(4, 2, 4, 2);
        m_pPlace->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        layout->setStretchFactor(static_cast<QWidget*>(m_frame.GetSplitter()), 1);
        layout->addWidget(m_pPlace);
    }

    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { OnCurrentChanged(current); });
    connect(tree, &QAbstractItemView::activated, this, [this, tree](const QModelIndex& index) {
        GoToCounterpart(ModelIndexOf(*tree, index));
    });
    connect(m_pAction, &QAction::toggled, this, &CMoveToggle::SetShowMoves);

    m_pAction->setChecked(QSettings().value(QString::fromUtf8(kSettingKey), false).toBool());
}

CMoveToggle::~CMoveToggle() {
    if (m_thread) {
        m_pProgress->Cancel();
        m_thread->wait();
    }
}

bool CMoveToggle::IsShowingMoves() const {
    const CDiffTreeModel* model = m_frame.GetTreeView()->GetDiffModel();
    return model && model->GetMoves();
}

void CMoveToggle::SetShowMoves(bool show) {
    if (m_pAction->isChecked() != show) {
        m_pAction->setChecked(show);  // comes back here through toggled
        return;
    }
    QSettings().setValue(QString::fromUtf8(kSettingKey), show);
    if (!show) {
        if (m_thread) {
            m_pProgress->Cancel();  // what it found so far is of no use
        }
        if (IsShowingMoves()) {
            Relay(nullptr);
        }
        return;
    }
    if (m_pMoves) {
        if (!IsShowingMoves()) {
            Relay(m_pMoves.get());
        }
        return;
    }
    StartSearch();
}

void CMoveToggle::StartSearch() {
    if (m_thread) {
        return;  // the running search shows its moves, or starts again, when it ends
    }
    m_pFound = std::make_unique<CMoves>();
    m_pProgress = std::make_unique<IOLib::CProgress>();
    m_failure = nullptr;
    m_thread.reset(QThread::create([this] {
        const IOLib::CProgressScope scope(*m_pProgress);
        try {
            DetectMoves(m_oldHelp, m_newHelp, m_frame.GetRootDiff(), *m_pFound);
        } catch (const IOLib::CCancelled&) {
            m_pFound.reset();
        } catch (...) {
            m_failure = std::current_exception();
        }
    }));
    m_thread->setStackSize(kSearchStackSize);
    connect(
        m_thread.get(), &QThread::finished, this, [this] { OnSearchFinished(); },
        Qt::QueuedConnection);
    m_frame.setCursor(Qt::BusyCursor);
    m_pPlace->setText(QString::fromUtf8("Поиск перемещений…"));
    m_pPlace->show();
    m_thread->start();
}

void CMoveToggle::OnSearchFinished() {
    m_thread->wait();
    m_thread.reset();
    m_frame.unsetCursor();
    std::unique_ptr<CMoves> found = std::move(m_pFound);
    const bool cancelled = m_pProgress->IsCancelled();
    m_pProgress.reset();
    const std::exception_ptr failure = std::exchange(m_failure, nullptr);
    if (cancelled || (!failure && !found)) {
        // Stopped when the moves were hidden; asked for again since, it starts anew.
        if (m_pAction->isChecked()) {
            StartSearch();
            return;
        }
    } else if (failure) {
        m_pAction->setChecked(false);
        m_frame.ReportFailure(failure);
    } else {
        m_pMoves = std::move(found);
        if (m_pAction->isChecked()) {
            Relay(m_pMoves.get());
        }
    }
    OnCurrentChanged(m_frame.GetTreeView()->currentIndex());
}

void CMoveToggle::Relay(const CMoves* moves) {
    CDudadivTreeView& tree = *m_frame.GetTreeView();
    CDiffTreeModel& model = *tree.GetDiffModel();

    // The folders the user opened, as far as the tree shows them, and the selection.
    std::vector<ItemPath> opened;
    for (QModelIndex view = tree.model()->index(0, 0); view.isValid();
         view = tree.indexBelow(view)) {
        if (tree.isExpanded(view)) {
            opened.push_back(PathOf(model, ModelIndexOf(tree, view)));
        }
    }
    const ItemPath current = PathOf(model, ModelIndexOf(tree, tree.currentIndex()));

    model.SetMoves(moves);

    // Every folder that was open and still shows, and the way to the selection,
    // opened with one layout of the view.
    QModelIndexList open{ViewIndexOf(tree, model.GetRootIndex())};
    bool whole = false;
    for (const ItemPath& path : opened) {
        if (const QModelIndex index = Locate(model, path, whole); whole) {
            open << ViewIndexOf(tree, index);
        }
    }
    const QModelIndex selected = Locate(model, current, whole);
    for (const QModelIndex& above : Above(model, selected)) {
        open << ViewIndexOf(tree, above);
    }
    open.removeAll(QModelIndex());
    tree.ExpandAll(open);
    if (selected.isValid()) {
        tree.setCurrentIndex(ViewIndexOf(tree, selected));
        tree.scrollTo(ViewIndexOf(tree, selected));
    }
    emit TreeRelaid();
}

bool CMoveToggle::GoToCounterpart(const QModelIndex& index) {
    CDudadivTreeView& tree = *m_frame.GetTreeView();
    const CDiffTreeModel* model = tree.GetDiffModel();
    const QModelIndex other = model ? FindCounterpart(*model, index) : QModelIndex();
    if (!other.isValid()) {
        return false;
    }
    // Only a search hides an end of a move (the other one is a difference
    // too): the way there goes through the whole tree again.
    CFrameTools* tools = m_frame.GetTools();
    const bool hidden = !tree.GetFilter()->KeepsWithAncestors(other);
    if (hidden && tools) {
        tools->CloseSearch();
    }
    if (!tree.GetFilter()->KeepsWithAncestors(other)) {
        return false;
    }
    ExpandTo(tree, *model, other);
    const QModelIndex view = ViewIndexOf(tree, other);
    tree.setCurrentIndex(view);
    tree.scrollTo(view, QAbstractItemView::PositionAtCenter);
    if (hidden && tools) {
        tools->GetStatusBar()->ShowNote(QString::fromUtf8(kSearchClosed));
    }
    return true;
}

void CMoveToggle::OnCurrentChanged(const QModelIndex& current) {
    if (m_thread) {
        return;  // the label tells of the search
    }
    CDudadivTreeView& tree = *m_frame.GetTreeView();
    const CDiffTreeModel* model = tree.GetDiffModel();
    const QString text =
        model ? MovedTextOf(model->GetMoveItem(ModelIndexOf(tree, current))) : QString();
    m_pPlace->setText(text);
    m_pPlace->setToolTip(text);
    m_pPlace->setVisible(!text.isEmpty());
}
