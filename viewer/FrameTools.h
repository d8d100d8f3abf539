#pragma once

#include <memory>

#include <QObject>
#include <QPersistentModelIndex>
#include <QSet>

#include "compare/DiffCounts.h"
#include "viewer/TreeSearch.h"

class QAction;
class QToolBar;
class CChangeNavigator;
class CDiffStatusBar;
class CMoveCounts;
class CHelpDiffFrame;
class CTreeSearchBar;

// The tools of a comparison window around its tree: the toolbar (next and
// previous change, only the differences, expand the changes, find), the find
// field, the status bar with the counts, and the tree's context menu. Made
// once the tree is filled; the widgets are the frame's children.
class CFrameTools : public QObject {
    Q_OBJECT

public:
    // Above this many matches a search leaves the folders as they are.
    static constexpr std::size_t kExpandedMatchesLimit = 1000;

    explicit CFrameTools(CHelpDiffFrame& frame);
    ~CFrameTools() override;

    void NextChange();
    void PreviousChange();
    // Hides every unchanged item, or shows the whole tree again. The selected
    // item stays selected where it is shown; else its nearest shown parent is,
    // and the item itself again when it comes back into view before the user
    // selects another.
    void SetOnlyDifferences(bool only);
    // Expands every folder that the tree shows on the way to a difference.
    void ExpandChanges();
    void OpenSearch();
    // Closes the find field, as Esc in it does: the whole tree shows again.
    void CloseSearch();
    // Searches for the find field's text at once (an empty text ends the search).
    void RunSearch();
    void FindMatch(bool forward);
    void CopyName() const;

    const CComparisonCounts& GetCounts() const { return *m_pCounts; }
    // The counts of the tree with its moves, while it shows them; else null.
    const CMoveCounts* GetMoveCounts() const;
    CChangeNavigator* GetNavigator() const { return m_pNavigator; }
    CDiffStatusBar* GetStatusBar() const { return m_pStatusBar; }
    CTreeSearchBar* GetSearchBar() const { return m_pSearchBar; }
    QToolBar* GetToolBar() const { return m_pToolBar; }
    QAction* GetNextAction() const { return m_pNext; }
    QAction* GetPreviousAction() const { return m_pPrevious; }
    QAction* GetOnlyDifferencesAction() const { return m_pOnlyDifferences; }
    QAction* GetExpandChangesAction() const { return m_pExpandChanges; }
    QAction* GetFindAction() const { return m_pFind; }
    QAction* GetCopyNameAction() const { return m_pCopyName; }

private:
    void MakeActions();
    void MakeWidgets();
    void OnCurrentChanged(const QModelIndex& current);
    // The totals of the tree as it is laid out, with or without the moves.
    void ShowTotals();
    void ApplyFilters(bool only, std::shared_ptr<const CSearchResult> search);
    std::shared_ptr<const CSearchResult> Search(bool onlyDifferences) const;
    void ExpandSearchResult();

    CHelpDiffFrame& m_frame;
    std::unique_ptr<CComparisonCounts> m_pCounts;
    mutable std::unique_ptr<CMoveCounts> m_pMoveCounts;  // made when the moves are first shown
    CChangeNavigator* m_pNavigator = nullptr;            // children of this object
    QAction* m_pNext = nullptr;
    QAction* m_pPrevious = nullptr;
    QAction* m_pOnlyDifferences = nullptr;
    QAction* m_pExpandChanges = nullptr;
    QAction* m_pFind = nullptr;
    QAction* m_pCopyName = nullptr;
    QToolBar* m_pToolBar = nullptr;  // children of the frame
    CTreeSearchBar* m_pSearchBar = nullptr;
    CDiffStatusBar* m_pStatusBar = nullptr;
    // The item selected before a filter hid it (in the source model), to
    // select again when it is shown again; invalid once the user selects.
    QPersistentModelIndex m_wanted;
    bool m_bMovingSelection = false;
    // The expanded items (in the source model), hidden ones included, so that
    // an item hidden by a filter comes back expanded when it is shown again.
    QSet<QPersistentModelIndex> m_expanded;
};
