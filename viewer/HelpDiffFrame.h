#pragma once

#include <exception>
#include <functional>
#include <memory>

#include <QWidget>

#include "compare/HelpDiff.h"

class QModelIndex;
class QSplitter;
class CDudadivTreeView;
class CFrameTools;

// One comparison window: it owns both help files and the comparison of them,
// shows the merged tree on the left and the selected topic, or nothing, on the
// right.
class CHelpDiffFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFrameWidth = 810;
    static constexpr int kInitialTreeWidth = 200;

    // Shows a failure that the window met (a diff that failed when a changed
    // topic was selected, or memory running out then): the caught exception.
    using FailureReporter = std::function<void(std::exception_ptr)>;

    // Takes both files and compares them: every folder and topic gets its state;
    // the merged texts of changed topics are made when they are shown. No pane
    // exists yet. Lets the comparison's failures (std::bad_alloc) through.
    CHelpDiffFrame(std::unique_ptr<IOLib::Help> oldHelp, std::unique_ptr<IOLib::Help> newHelp);
    ~CHelpDiffFrame() override;

    // Titles the window, makes its panes and fills the tree; the window is not shown.
    void Create(const QString& title);
    // Gives the tree its model of the comparison, with only the root expanded.
    void FillTree();
    // Replaces the right pane: a topic view for a changed topic's record or for a
    // topic, a blank view when both are null. A changed topic's merged texts are
    // made here when it is first shown; should that fail, the pane is blank and
    // the failure goes to the reporter.
    void ShowSelection(const CTopicDiff* diff, const IOLib::Topic* topic);
    // By default a message box "Ошибка" in front of this window.
    void SetFailureReporter(FailureReporter reporter) { m_reportFailure = std::move(reporter); }

    bool Differs() const { return m_differs; }
    const CFolderDiff& GetRootDiff() const { return m_rootDiff; }
    QSplitter* GetSplitter() const { return m_splitter; }
    CDudadivTreeView* GetTreeView() const;
    // The toolbar, find field, status bar and tree menu; null before Create.
    CFrameTools* GetTools() const { return m_pTools; }
    QWidget* GetRightView() const;

private:
    void OnCreateClient();
    void OnCurrentChanged(const QModelIndex& current);
    void ShowFailureBox(std::exception_ptr failure);

    QSplitter* m_splitter = nullptr;  // child window; deleted before the files
    CFrameTools* m_pTools = nullptr;  // child object; deleted before the panes
    std::unique_ptr<IOLib::Help> m_oldHelp;
    std::unique_ptr<IOLib::Help> m_newHelp;
    CFolderDiff m_rootDiff;
    bool m_differs = false;
    FailureReporter m_reportFailure;
};
