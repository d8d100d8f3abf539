// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QIcon>

#include "app/ComparisonJob.h"
#include "app/ComparisonLaunch.h"
#include "iolib/Help.h"

class QCompleter;
class QFileDialog;
class QLineEdit;
class QMenu;
class QStringListModel;
class CHelpDiffFrame;
namespace Ui {
class StartDialog;
}

// Dialog 102, the start dialog: the user names an old and a new help file and
// starts their comparison; each launch that succeeds opens a window of its own.
class CDudadivDlg : public QDialog {
    Q_OBJECT

public:
    // Shows one message to the user; tests put in their own to catch it.
    using MessageBox = std::function<void(const QString& caption, const QString& text)>;

    static const char* const kErrorCaption;
    static const char* const kFileFilter;
    static const char* const kDefaultSuffix;

    explicit CDudadivDlg(QWidget* parent = nullptr);
    ~CDudadivDlg() override;

    static std::unique_ptr<unsigned char[]> ReadWholeFile(std::string fileName, uint32_t& length,
                                                          std::string& errorText);
    static std::unique_ptr<IOLib::Help> LoadHelp(const unsigned char* bytes, uint32_t length,
                                                 std::string& errorText);

    void OnOpenOld();
    void OnOpenNew();
    void OnCompare();
    void OnAbout();
    // Lets the user pick an existing file; only OK replaces the edit's text.
    void ChooseFile(QLineEdit& target);
    // The same for a folder: two folders are compared as two releases.
    void ChooseFolder(QLineEdit& target);

    // The dialog's context menu, which offers the About box.
    std::unique_ptr<QMenu> MakeContextMenu();

    void SetMessageBox(MessageBox messageBox) { m_messageBox = std::move(messageBox); }
    // The comparison that launches run on their worker thread (CompareHelp).
    void SetComparer(HelpComparer comparer) { m_comparer = std::move(comparer); }
    // True while a launch reads, parses or compares.
    bool IsLaunching() const { return !m_launches.empty(); }
    const std::vector<std::unique_ptr<CComparisonLaunch>>& GetLaunches() const {
        return m_launches;
    }
    // Fills the name fields from files dropped on the dialog or on one field.
    void DropFiles(const QStringList& files, QLineEdit* onField);
    // The fields offer the last pairs compared (CRecentPairs): typing, or Down
    // in a field, lists them; an old name chosen brings its new name along.
    QCompleter* GetOldCompleter() const { return m_oldCompleter; }
    QCompleter* GetNewCompleter() const { return m_newCompleter; }
    // The pair was compared: it is offered first from now on.
    void Remember(const QString& oldName, const QString& newName);

    QLineEdit* m_newNameEdit = nullptr;
    QLineEdit* m_oldNameEdit = nullptr;
    QIcon m_icon;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DoDataExchange();
    void AddFolderPicker(QLineEdit& target, const char* text);
    void TakeChoice(QFileDialog& dialog, QLineEdit& target);
    void MakeCompleters();
    void ShowRecent();
    void FinishLaunch(CComparisonLaunch& launch, CComparisonLaunch::Outcome outcome);
    void ShowMessage(const QString& text);
    void ShowMessageBox(const QString& caption, const QString& text);

    std::unique_ptr<Ui::StartDialog> m_ui;
    MessageBox m_messageBox;
    HelpComparer m_comparer;
    std::vector<std::unique_ptr<CComparisonLaunch>> m_launches;
    QString m_lastFolder;                  // of the last file chosen in a file dialog
    QCompleter* m_oldCompleter = nullptr;  // children of the dialog
    QCompleter* m_newCompleter = nullptr;
    QStringListModel* m_oldNames = nullptr;
    QStringListModel* m_newNames = nullptr;
};
