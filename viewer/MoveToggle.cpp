// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/MoveToggle.h"

#include <QAction>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QToolBar>

#include "viewer/DiffStatusBar.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/MovedItems.h"
#include "viewer/StateImages.h"
#include "viewer/WindowActions.h"

const char* const CMoveToggle::kSettingKey = "ComparisonWindow/findMoves";

namespace {

const char* const kToggleText = "Искать перемещения";
const char* const kPlaceDescription = "Другое место перемещённого";
const char* const kSearching = "Поиск перемещений…";
const char* const kSearchClosed = "Поиск закрыт: другое место под него не подходило";

}  // namespace

CMoveToggle::CMoveToggle(CComparisonSession& session, CDudadivTreeView& tree, QToolBar& toolBar,
                         CDiffStatusBar& statusBar, QWidget& window)
    : QObject(&window), m_session(session), m_tree(tree), m_statusBar(statusBar), m_window(window) {
    const QPixmap picture = m_tree.GetImage(IMAGE_MOVED_HERE_FOLDER);
    m_pAction =
        MakeWindowAction(this, QString::fromUtf8(kToggleText), {QKeySequence(Qt::CTRL | Qt::Key_M)},
                         picture.isNull() ? QIcon() : QIcon(picture));
    m_pAction->setCheckable(true);
    m_window.addAction(m_pAction);

    m_tree.setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_tree.addAction(separator);
    m_tree.addAction(m_pAction);

    toolBar.addSeparator();
    AddPictureButton(toolBar, m_pAction);

    m_pPlace = CDiffStatusBar::MakeElidedLabel(&m_statusBar);
    m_pPlace->setObjectName(QStringLiteral("movePlace"));
    // Its text is its name for assistive technology, which reads it as it changes.
    m_pPlace->setAccessibleDescription(QString::fromUtf8(kPlaceDescription));
    m_pPlace->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Cut short rather than widen the window; the tooltip has it whole.
    m_pPlace->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pPlace->hide();
    m_statusBar.addWidget(m_pPlace, 2);  // wider than the counts beside it

    connect(&m_tree, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { GoToCounterpart(m_tree.SourceIndex(index)); });
    connect(m_pAction, &QAction::toggled, this, &CMoveToggle::SetShowMoves);
    m_session.AddObserver(*this);

    m_pAction->setChecked(QSettings().value(QString::fromUtf8(kSettingKey), false).toBool());
}

CMoveToggle::~CMoveToggle() {
    m_session.RemoveObserver(*this);
}

void CMoveToggle::SetShowMoves(bool show) {
    if (m_pAction->isChecked() != show) {
        m_pAction->setChecked(show);  // comes back here through toggled
        return;
    }
    QSettings().setValue(QString::fromUtf8(kSettingKey), show);
    m_session.SetShowMoves(show);
}

bool CMoveToggle::GoToCounterpart(const QModelIndex& index) {
    const CDiffTreeModel* model = m_tree.GetDiffModel();
    const ItemNode node = model ? model->NodeOf(index) : kNoNode;
    const CComparisonSession::Counterpart went = m_session.GoToCounterpart(node);
    if (went == CComparisonSession::Counterpart::None) {
        return false;
    }
    m_tree.scrollTo(m_tree.currentIndex(), QAbstractItemView::PositionAtCenter);
    if (went == CComparisonSession::Counterpart::SelectedClosingSearch) {
        m_statusBar.ShowNote(QString::fromUtf8(kSearchClosed));
    }
    return true;
}

void CMoveToggle::OnRelaid() {
    emit TreeRelaid();
}

// The search started or ended: the pointer and the label tell; a search that
// failed unchecks the action, and the choice kept is the session's.
void CMoveToggle::OnMovesSearchChanged() {
    if (m_pAction->isChecked() != m_session.WantsMoves()) {
        const QSignalBlocker quiet(m_pAction);
        m_pAction->setChecked(m_session.WantsMoves());
        QSettings().setValue(QString::fromUtf8(kSettingKey), m_session.WantsMoves());
    }
    if (m_session.IsSearchingMoves()) {
        m_window.setCursor(Qt::BusyCursor);
    } else {
        m_window.unsetCursor();
    }
    ShowPlace();
}

void CMoveToggle::OnCurrentChanged() {
    ShowPlace();
}

void CMoveToggle::ShowPlace() {
    const QString text = m_session.IsSearchingMoves()
                             ? QString::fromUtf8(kSearching)
                             : MovedTextOf(m_session.GetTree().GetMoveItem(m_session.GetCurrent()));
    m_pPlace->setText(text);
    m_pPlace->setToolTip(m_session.IsSearchingMoves() ? QString() : text);
    m_pPlace->setVisible(!text.isEmpty());
}
