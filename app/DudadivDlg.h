#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QDialog>
#include <QIcon>

#include "iolib/Help.h"

class QLineEdit;
class QMenu;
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
    // Makes a comparison window from both files (may throw what the comparison throws).
    using FrameMaker = std::function<std::unique_ptr<CHelpDiffFrame>(
        std::unique_ptr<IOLib::Help> oldHelp, std::unique_ptr<IOLib::Help> newHelp)>;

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

    // The dialog's context menu, which offers the About box.
    std::unique_ptr<QMenu> MakeContextMenu();

    void SetMessageBox(MessageBox messageBox) { m_messageBox = std::move(messageBox); }
    void SetFrameMaker(FrameMaker frameMaker) { m_frameMaker = std::move(frameMaker); }

    QLineEdit* m_newNameEdit = nullptr;
    QLineEdit* m_oldNameEdit = nullptr;
    QIcon m_icon;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void DoDataExchange();
    // Loads both files and opens their window: true, or false with `failure` set.
    // Lets what the comparison throws through.
    bool LaunchComparison(const QString& oldName, const QString& newName, QString& failure);
    void ShowMessage(const QString& text);
    void ShowMessageBox(const QString& caption, const QString& text);

    std::unique_ptr<Ui::StartDialog> m_ui;
    MessageBox m_messageBox;
    FrameMaker m_frameMaker;
};
