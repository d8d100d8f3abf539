// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "session/ComparisonSession.h"

class QAction;
class QLabel;
class QModelIndex;
class QToolBar;
class QWidget;
class CDiffStatusBar;
class CDudadivTreeView;

// The comparison window's "Искать перемещения": a checkable action that has
// the session lay the tree out with the moves found in the comparison, or
// without them again. The moves are searched for once, when first asked for,
// on a thread of their own while the window goes on working; the choice is
// kept in the user's settings for the windows opened later. With the moves
// shown, a label names the other place of a moved item, and Enter or a double
// click on one selects its other end.
class CMoveToggle : public QObject, private CSessionObserver {
    Q_OBJECT

public:
    // The settings key of the choice; off when not kept.
    static const char* const kSettingKey;

    // Adds the action to the toolbar, the tree's context menu and the window
    // (its key works wherever the window has the keyboard) and the label to
    // the status bar, and shows the moves at once when the user's settings
    // ask for them. The session and the widgets must outlive the toggle.
    CMoveToggle(CComparisonSession& session, CDudadivTreeView& tree, QToolBar& toolBar,
                CDiffStatusBar& statusBar, QWidget& window);
    ~CMoveToggle() override;

    // Shows the moves (searching for them first, if need be) or hides them,
    // and keeps the choice. The same as checking or unchecking the action.
    // Hiding them while the search runs stops it at once.
    void SetShowMoves(bool show);
    bool IsShowingMoves() const { return m_session.IsShowingMoves(); }
    bool IsSearching() const { return m_session.IsSearchingMoves(); }
    // The moves found; null before a search has ended.
    const CMoves* GetMoves() const { return m_session.GetMoves(); }

    // Selects the other end of the move whose end `index` (of the tree's
    // model) is, expanding the folders above it and scrolling to it; false,
    // changing nothing, when the item is no end of a move.
    bool GoToCounterpart(const QModelIndex& index);

    QAction* GetAction() const { return m_pAction; }
    QLabel* GetPlaceLabel() const { return m_pPlace; }

signals:
    // The tree has been laid out again, with or without the moves.
    void TreeRelaid();

private:
    void OnCurrentChanged() override;
    void OnRelaid() override;
    void OnMovesSearchChanged() override;
    void ShowPlace();

    CComparisonSession& m_session;
    CDudadivTreeView& m_tree;
    CDiffStatusBar& m_statusBar;
    QWidget& m_window;
    QAction* m_pAction = nullptr;  // a child of this object
    QLabel* m_pPlace = nullptr;    // a child of the status bar
};
