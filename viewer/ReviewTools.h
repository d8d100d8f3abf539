// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "review/ReviewMarks.h"
#include "review/ReviewStore.h"
#include "session/ComparisonSession.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/TreeItemKeys.h"

class QAction;
class QLabel;
class QLineEdit;
class QToolBar;
class QWidget;
class CDiffStatusBar;
class CDudadivTreeView;

// A reviewer's tools in a comparison window: an item is marked "Проверено" by
// the check in the tree, by Space or by the tree's menu (a folder with all
// that lies below it; unmarking an item unmarks the folders above it), a note
// on the current item is typed in a field under the panes, beside which the
// topics that differ are counted with how many of them are checked
// ("проверено 120 из 259"), and the change list is exported as CSV with the
// marks and notes. The marks are kept in the review store of the two files
// (review/ReviewStore.h), saved at every change; "Статистика" shows the word
// counts of the comparison or of the current folder, and "Только
// непроверенные" hides what is checked.
class CReviewTools : public QObject, private CSessionObserver, private CItemChecks {
    Q_OBJECT

public:
    CReviewTools(CComparisonSession& session, CDudadivTreeView& tree, QToolBar& toolBar,
                 CDiffStatusBar& statusBar, QWidget& window);
    ~CReviewTools() override;

    // Keeps the marks in `folder` for the two files opened by these names,
    // reading what is there. Until then the marks live in the window only.
    void OpenStore(const std::string& folder, const std::string& oldName,
                   const std::string& newName);

    // The item's key (review/ItemKeyText.h); CTreeItemKeys::kRootKey for the root.
    const std::string& KeyOf(ItemNode node) const { return m_keys.KeyOf(node); }
    bool IsChecked(ItemNode node) const override;
    void SetChecked(ItemNode node, bool checked) override;
    const CReviewMarks& GetMarks() const { return m_marks; }
    const CReviewProgress& GetProgress() const { return m_progress; }
    // What the store said when it was opened, and when a save failed.
    const QString& GetStoreMessage() const { return m_storeMessage; }
    // Takes over the marks of the files' other version that the store found.
    void CarryOverOtherVersion();

    // Writes the change list of the whole comparison (segments/ChangeListCsv.h)
    // with two more columns, "reviewed" and "note"; false with `error` set.
    bool ExportCsv(const QString& path, QString& error);
    void ShowStats();
    // Puts the note field after the last control of a pane that has just come
    // into the window, so that Tab reaches the note right after the topic.
    void PlaceNoteAfter(QWidget& pane);

    QAction* GetCheckAction() const { return m_pCheck; }
    QAction* GetStatsAction() const { return m_pStats; }
    QAction* GetExportAction() const { return m_pExport; }
    QAction* GetCarryOverAction() const { return m_pCarryOver; }
    QAction* GetOnlyUncheckedAction() const { return m_pOnlyUnchecked; }
    // Shows only what is not checked yet, or everything again.
    void SetOnlyUnchecked(bool only);
    QWidget* GetNoteBar() const { return m_pNoteBar; }
    QLineEdit* GetNoteField() const { return m_pNote; }
    QLabel* GetProgressLabel() const { return m_pProgress; }
    QLabel* GetStoreLabel() const { return m_pStoreLabel; }

private:
    void OnCurrentChanged() override;
    void OnRelaying() override;
    void OnRelaid() override;
    void ToggleCurrent(bool checked);
    void CommitNote();
    void Save();
    void ShowProgress();
    void ShowMarks();
    void ShowStoreMessage(const QString& message);
    // The session goes on with another comparison of the files (read again):
    // its review is opened anew, for the files as they are now.
    void OnComparisonReplaced();
    void ChooseExportFile();
    // The items of the checked marks, for the filter, made anew.
    void CollectCheckedItems();
    // Hands the checked items to the session while only the unchecked show.
    void ApplyOnlyUnchecked();
    // Every node at or below `node`, in tree order.
    std::vector<ItemNode> Subtree(ItemNode node) const;

    CComparisonSession& m_session;
    CDudadivTreeView& m_tree;
    CDiffStatusBar& m_statusBar;
    QWidget& m_window;
    CReviewMarks m_marks;
    const CFolderDiff* m_pRoot;  // the comparison the marks were counted on
    std::unique_ptr<CReviewStore> m_pStore;
    std::string m_storeFolder;  // where the store was opened, and for which names
    std::string m_oldName;
    std::string m_newName;
    CReviewFile m_otherVersion;
    CReviewProgress m_progress;
    QString m_storeMessage;
    CTreeItemKeys m_keys;  // of the tree as it is laid out
    // The items of the checked marks (CDiffItem::GetObject), which the filter
    // "Только непроверенные" leaves out.
    CItemSet m_checkedItems;
    ItemNode m_noteNode = kNoNode;  // whose note the field shows
    QAction* m_pCheck = nullptr;    // children of this object
    QAction* m_pStats = nullptr;
    QAction* m_pExport = nullptr;
    QAction* m_pCarryOver = nullptr;
    QAction* m_pOnlyUnchecked = nullptr;
    QWidget* m_pNoteBar = nullptr;  // children of the window
    QLineEdit* m_pNote = nullptr;
    QLabel* m_pProgress = nullptr;
    QLabel* m_pStoreLabel = nullptr;
};
