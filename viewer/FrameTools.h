// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QObject>

#include "session/ChangeNavigator.h"
#include "session/ComparisonSession.h"

class QAction;
class QToolBar;
class QWidget;
class CDiffStatusBar;
class CDudadivTreeView;
class CTreeSearchBar;

// The tools of a comparison window around its tree: the toolbar (next and
// previous change, only the differences, expand the changes, find), the find
// field, the status bar with the counts, and the tree's context menu. They
// act on the session and show what it tells; the widgets are children of the
// window, which lays them out.
class CFrameTools : public QObject, private CSessionObserver {
    Q_OBJECT

public:
    // Above this many matches a search leaves the folders as they are.
    static constexpr std::size_t kExpandedMatchesLimit = 1000;

    // `tree` shows the session; both must outlive the tools.
    CFrameTools(CComparisonSession& session, CDudadivTreeView& tree, QWidget& window);
    ~CFrameTools() override;

    void NextChange();
    void PreviousChange();
    // Hides every unchanged item, or shows the whole tree again (see
    // CComparisonSession::SetOnlyDifferences for the selection).
    void SetOnlyDifferences(bool only);
    // Expands every folder that the tree shows on the way to a difference.
    void ExpandChanges();
    void OpenSearch();
    // Closes the find field, as Esc in it does: the whole tree shows again.
    void CloseSearch();
    // Searches for the find field's text at once (an empty text ends the search).
    void RunSearch();
    void FindMatch(bool forward);
    // The selected item's label, a topic's whole title, the item's path.
    void CopyName() const;
    void CopyTitle() const;
    void CopyPath() const;

    const CChangeNavigator& GetNavigator() const { return m_navigator; }
    CDiffStatusBar* GetStatusBar() const { return m_pStatusBar; }
    CTreeSearchBar* GetSearchBar() const { return m_pSearchBar; }
    QToolBar* GetToolBar() const { return m_pToolBar; }
    QAction* GetNextAction() const { return m_pNext; }
    QAction* GetPreviousAction() const { return m_pPrevious; }
    QAction* GetOnlyDifferencesAction() const { return m_pOnlyDifferences; }
    QAction* GetExpandChangesAction() const { return m_pExpandChanges; }
    QAction* GetFindAction() const { return m_pFind; }
    QAction* GetCopyNameAction() const { return m_pCopyName; }
    QAction* GetCopyTitleAction() const { return m_pCopyTitle; }
    QAction* GetCopyPathAction() const { return m_pCopyPath; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeActions(QWidget& window);
    // The steps' buttons show their words where the toolbar has room for
    // every button, else their pictures alone.
    void FitToolBar();
    void MakeWidgets(QWidget& window);
    void OnCurrentChanged() override;
    void OnRelaid() override;
    void OnFiltersChanged() override;
    void OnScriptsChanged() override;
    void OnPlaceChanged() override;
    void ShowPlaces();
    // The totals of the tree as it is laid out, with or without the moves.
    void ShowTotals();
    void ShowFound();

    CComparisonSession& m_session;
    CDudadivTreeView& m_tree;
    CChangeNavigator m_navigator;
    QAction* m_pNext = nullptr;  // children of this object
    QAction* m_pPrevious = nullptr;
    QAction* m_pOnlyDifferences = nullptr;
    QAction* m_pExpandChanges = nullptr;
    QAction* m_pFind = nullptr;
    QAction* m_pCopyName = nullptr;
    QAction* m_pCopyTitle = nullptr;
    QAction* m_pCopyPath = nullptr;
    QToolBar* m_pToolBar = nullptr;  // children of the window
    CTreeSearchBar* m_pSearchBar = nullptr;
    CDiffStatusBar* m_pStatusBar = nullptr;
    // While a tool of these moves the current item: its note stays.
    bool m_bActing = false;
};
