// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAction;
class QToolBar;
class QWidget;
class CComparisonSession;
class CDudadivTreeView;

// The comparison window's "По словам": a checkable action that shows every
// changed topic with its changes in whole words, or in characters again. The
// choice is the program's (CGranularityChoice): checking it in one window
// switches every window, and the windows opened later start with it.
class CWordsToggle : public QObject {
    Q_OBJECT

public:
    // Adds the action to the toolbar, the tree's context menu and the window
    // (its key works wherever the window has the keyboard), and gives the
    // session the program's choice. The session and the widgets must outlive
    // the toggle.
    CWordsToggle(CComparisonSession& session, QToolBar& toolBar, CDudadivTreeView& tree,
                 QWidget& window);

    QAction* GetAction() const { return m_pAction; }

private:
    CComparisonSession& m_session;
    QAction* m_pAction = nullptr;  // a child of this object
};
