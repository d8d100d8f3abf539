#pragma once

#include <memory>

#include <QWidget>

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

    bool Differs() const { return m_differs; }
    QSplitter* GetSplitter() const { return m_splitter; }
    CDudadivTreeView* GetTreeView() const;
    QWidget* GetRightView() const;

private:
    void OnCreateClient();

    QSplitter* m_splitter = nullptr;  // child window; deleted before the files
    std::unique_ptr<IOLib::Help> m_oldHelp;
    std::unique_ptr<IOLib::Help> m_newHelp;
    CFolderDiff m_rootDiff;
    bool m_differs = false;
};
