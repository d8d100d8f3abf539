#pragma once

#include <memory>

#include <QSize>
#include <QWidget>

#include "compare/HelpComparison.h"
#include "compare/HelpDiff.h"
#include "viewer/DiffTreeItem.h"

class QSplitter;
class QTreeWidgetItem;
class CDudadivTreeView;

// One comparison window: it owns both help files and the comparison of them,
// shows the merged tree on the left and the selected topic, or nothing, on the
// right.
class CHelpDiffFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFrameWidth = 810;
    static constexpr int kInitialTreeWidth = 200;

    // The three states of a folder that lies on one side only or on both unchanged.
    enum FolderState { FOLDER_UNCHANGED, FOLDER_REMOVED, FOLDER_ADDED };

    // Takes both files and compares them completely; no pane exists yet. Lets
    // the comparison's failures (a thrown const char*, std::bad_alloc) through.
    CHelpDiffFrame(std::unique_ptr<IOLib::Help> oldHelp, std::unique_ptr<IOLib::Help> newHelp);
    // Takes a comparison made elsewhere (on a worker thread) with both its files.
    explicit CHelpDiffFrame(CHelpComparison comparison);
    ~CHelpDiffFrame() override;

    // Titles the window, makes its panes and fills the tree; the window is not shown.
    void Create(const QString& title);
    void FillTree();
    // Replaces the right pane: a topic view for a changed topic's record or for a
    // topic, a blank view when both are null.
    void ShowSelection(const CTopicDiff* diff, const IOLib::Topic* topic);

    // Tree building. Each makes an item, appends it to `parent` when there is one
    // (else the item is left detached for the caller) and returns it.
    static CDiffTreeItem* InsertTreeItem(QTreeWidgetItem* parent, int image, int selectedImage,
                                         const IOLib::String& label,
                                         CDiffTreeItem::LabelKind labelKind,
                                         CDiffTreeItem::Datum datum);
    static CDiffTreeItem* InsertGroupDiff(QTreeWidgetItem* parent, int image, int selectedImage,
                                          const CFolderDiff& record);
    static CDiffTreeItem* InsertFolderTree(QTreeWidgetItem* parent, int image, int selectedImage,
                                           const IOLib::HelpFolder& folder, FolderState state);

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

    bool Differs() const { return m_differs; }
    QSplitter* GetSplitter() const { return m_splitter; }
    CDudadivTreeView* GetTreeView() const;
    QWidget* GetRightView() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnCreateClient();
    void AddZoomActions();
    void SetPaneStretch();

    QSplitter* m_splitter = nullptr;  // child window; deleted before the files
    std::unique_ptr<IOLib::Help> m_oldHelp;
    std::unique_ptr<IOLib::Help> m_newHelp;
    CFolderDiff m_rootDiff;
    bool m_differs = false;
    int m_zoom = 0;
};
