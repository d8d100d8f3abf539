// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <QSize>
#include <QWidget>

#include "compare/HelpComparison.h"
#include "compare/HelpDiff.h"
#include "session/ComparisonSession.h"
#include "viewer/FileStamp.h"

class QAction;
class QSplitter;
class CDudadivTreeView;
class CFrameTools;
class CIgnoreMenu;
class CMoveToggle;
class CReviewTools;
class CReloadBar;
class CTopicFormView;
class CWordsToggle;

// One comparison window: it owns the session of its comparison, lays out the
// toolbar, the find field, the merged tree on the left and the current topic,
// or nothing, on the right, and the status bar, and shows the topic the
// session makes current.
class CHelpDiffFrame : public QWidget, private CSessionObserver {
    Q_OBJECT

public:
    static constexpr int kFrameWidth = 810;
    static constexpr int kInitialTreeWidth = 200;

    // Shows a failure that the window met (a diff that failed when a changed
    // topic was selected, memory running out then, the search for the moves):
    // the caught exception.
    using FailureReporter = std::function<void(std::exception_ptr)>;

    // Takes both files and compares them: every folder and topic gets its state;
    // the merged texts of changed topics are made when they are shown. No pane
    // exists yet. Lets the comparison's failures (std::bad_alloc) through.
    CHelpDiffFrame(std::unique_ptr<IOLib::Help> oldHelp, std::unique_ptr<IOLib::Help> newHelp);
    // Takes a comparison made elsewhere (on a worker thread) with both its files.
    explicit CHelpDiffFrame(CHelpComparison comparison);
    ~CHelpDiffFrame() override;

    // Titles the window, makes its panes and tools and fills the tree; the
    // window is not shown.
    void Create(const QString& title);
    // By default a message box "Ошибка" in front of this window.
    void SetFailureReporter(FailureReporter reporter) { m_reportFailure = std::move(reporter); }
    // Shows a failure through the reporter.
    void ReportFailure(std::exception_ptr failure);

    // The size and tree width of the comparison window closed last, kept in the
    // user's settings; an invalid size or 0 when none was kept.
    static QSize SavedWindowSize();
    static int SavedTreeWidth();
    void SaveSettings() const;

    // The topic text's zoom, shared by every topic this window shows: steps of
    // kZoomStepPixels from the fields' own font size, 0 being that size.
    static constexpr int kZoomStepPixels = 2;
    static constexpr int kMinZoom = -3;
    static constexpr int kMaxZoom = 12;
    void ZoomIn() { SetZoom(m_zoom + 1); }
    void ZoomOut() { SetZoom(m_zoom - 1); }
    void ResetZoom() { SetZoom(0); }
    void SetZoom(int zoom);
    int GetZoom() const { return m_zoom; }

    // Where a comparison made anew takes its files from: those this window
    // loaded (another comparison of them, under other options), or the files
    // of the same names read again.
    enum class RenewSource { LoadedFiles, FilesOnDisk };
    // Makes the comparison anew in the background and hands it to the
    // session (CComparisonSession::Replace); set by whoever made the window,
    // which knows how to load and compare. Without one the window cannot.
    using Renewer = std::function<void(RenewSource source, const CDiffOptions& options)>;
    void SetRenewer(Renewer renewer) { m_renewer = std::move(renewer); }
    // Compares the files as loaded again under `options`; false, doing
    // nothing, without a renewer.
    bool CompareAgain(const CDiffOptions& options);
    // Told by the renewer when a comparison made anew ended: handed to the
    // session (`renewed`), or failed or cancelled.
    void RenewalEnded(bool renewed);
    // "Обновить" (F5): reads both files again and compares them under the
    // options in force; false without a renewer.
    bool Reload();
    // Watches the window's files on disk against what they were when read:
    // when either changes, a bar offers to reload them (CReloadBar).
    void WatchFiles(const QString& oldName, const QString& newName, const CFileStamp& oldStamp,
                    const CFileStamp& newStamp);
    CReloadBar* GetReloadBar() const { return m_pReloadBar; }
    QAction* GetReloadAction() const { return m_pReload; }

    CComparisonSession& GetSession() const { return *m_session; }
    bool Differs() const { return m_session->Differs(); }
    // How the texts of this comparison are diffed.
    const CDiffOptions& GetOptions() const { return m_session->GetOptions(); }
    const CFolderDiff& GetRootDiff() const { return m_session->GetRootDiff(); }
    QSplitter* GetSplitter() const { return m_splitter; }
    CDudadivTreeView* GetTreeView() const;
    // The toolbar, find field, status bar and tree menu; null before Create.
    CFrameTools* GetTools() const { return m_pTools; }
    QWidget* GetRightView() const;
    // Showing the moves in the tree, and the changes in words; null before Create.
    CMoveToggle* GetMoveToggle() const { return m_pMoveToggle; }
    CWordsToggle* GetWordsToggle() const { return m_pWordsToggle; }
    // "Не учитывать" on the toolbar; null before Create.
    CIgnoreMenu* GetIgnoreMenu() const { return m_pIgnoreMenu; }
    // The reviewer's marks, notes, word counts and export; null before Create.
    CReviewTools* GetReviewTools() const { return m_pReview; }
    // Keeps the review marks of the two files opened by these names in
    // `folder` (see CReviewTools::OpenStore); after Create.
    void OpenReview(const std::string& folder, const std::string& oldName,
                    const std::string& newName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnCreateClient();
    void OnCurrentChanged() override;
    void OnPlaceChanged() override;
    void OnHitChanged() override;
    void OnModeChanged() override;
    void OnScriptsChanged() override;
    void OnFailure(std::exception_ptr failure) override;
    // Replaces the right pane by what the session shows now.
    void ShowCurrent();
    CTopicFormView* GetForm() const;
    void ShowFailureBox(std::exception_ptr failure);
    void AddZoomActions();
    void AddReloadAction();
    void SetPaneStretch();

    // Deleted last: the panes and tools read it.
    std::unique_ptr<CComparisonSession> m_session;
    QSplitter* m_splitter = nullptr;       // child window; deleted before the session
    CFrameTools* m_pTools = nullptr;       // child object; deleted before the panes
    CMoveToggle* m_pMoveToggle = nullptr;  // child object; deleted before the panes
    CWordsToggle* m_pWordsToggle = nullptr;
    CIgnoreMenu* m_pIgnoreMenu = nullptr;  // child object; deleted before the panes
    CReviewTools* m_pReview = nullptr;     // child object; deleted before the tools
    CReloadBar* m_pReloadBar = nullptr;    // child window
    QAction* m_pReload = nullptr;          // child object
    FailureReporter m_reportFailure;
    Renewer m_renewer;
    int m_zoom = 0;
};
