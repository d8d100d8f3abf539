#pragma once

#include <exception>
#include <memory>

#include <QObject>

#include "compare/MoveRecords.h"
#include "iolib/Progress.h"

class QAction;
class QLabel;
class QModelIndex;
class QThread;
class CHelpDiffFrame;

// The comparison window's "Искать перемещения": a checkable action that lays
// the tree out with the moves found in the comparison, or without them again.
// The moves are searched for once, when first asked for, on a thread of their
// own while the window goes on working; the choice is kept in the user's
// settings for the windows opened later. With the moves shown, a label names
// the other place of a moved item, and Enter or a double click on one selects
// its other end.
class CMoveToggle : public QObject {
    Q_OBJECT

public:
    // The settings key of the choice; off when not kept.
    static const char* const kSettingKey;
    // The search runs as deep as the folders nest.
    static constexpr unsigned kSearchStackSize = 16u << 20;

    // Made once the tree and the window's tools are there: adds the action to
    // the toolbar and the tree's context menu and the label to the status bar
    // (below the panes without the tools), and shows the moves at once when
    // the user's settings ask for them.
    CMoveToggle(CHelpDiffFrame& frame, const IOLib::Help& oldHelp, const IOLib::Help& newHelp);
    // Stops a search still running and waits for it: it reads the files and
    // the comparison.
    ~CMoveToggle() override;

    // Shows the moves (searching for them first, if need be) or hides them,
    // and keeps the choice. The same as checking or unchecking the action.
    // Hiding them while the search runs stops it.
    void SetShowMoves(bool show);
    bool IsShowingMoves() const;
    bool IsSearching() const { return m_thread != nullptr; }
    // The moves found; null before the search has ended.
    const CMoves* GetMoves() const { return m_pMoves.get(); }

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
    void StartSearch();
    void OnSearchFinished();
    // Resets the model to show `moves` (or none), keeping the folders the
    // user had opened and the selected item where they still show.
    void Relay(const CMoves* moves);
    void OnCurrentChanged(const QModelIndex& current);

    CHelpDiffFrame& m_frame;
    const IOLib::Help& m_oldHelp;
    const IOLib::Help& m_newHelp;
    QAction* m_pAction = nullptr;  // a child of this object
    QLabel* m_pPlace = nullptr;    // a child of the frame
    std::unique_ptr<CMoves> m_pMoves;
    // The running search and what it makes; touched by the GUI thread only
    // before the start and after the end of the thread.
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<IOLib::CProgress> m_pProgress;  // watched by the search, to stop it
    std::unique_ptr<CMoves> m_pFound;
    std::exception_ptr m_failure;
};
