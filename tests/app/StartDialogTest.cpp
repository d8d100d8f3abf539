// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "GuiTestSupport.h"
#include "app/AboutDlg.h"
#include "app/DIdudeviRer.h"
#include "app/DudadivDlg.h"
#include "loading/HelpLoading.h"
#include "loading/UserMessages.h"
#include "textdiff/CharDiff.h"
#include "tools/zhpdesc/HelpDescription.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/EmptyView.h"
#include "viewer/HelpDiffFrame.h"
#include "xdiff/xdiff.h"

namespace {

const char* const kOldDesc = "folder F\n  topic T one\n    | old\n";
const char* const kNewDesc = "folder F\n  topic T one\n    | new\n";

struct Message {
    QString caption;
    QString text;
};

std::vector<CHelpDiffFrame*> OpenFrames() {
    std::vector<CHelpDiffFrame*> frames;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<CHelpDiffFrame*>(window)) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// Runs `step` on the next modal widget as soon as the event loop runs it.
template <class Widget, class Step>
void OnNextModal(Step step) {
    QTimer::singleShot(0, [step] {
        auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget());
        ASSERT_NE(widget, nullptr) << "no modal " << Widget::staticMetaObject.className();
        step(*widget);
    });
}

class StartDialog : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_old = Write("old.zhp", HelpToBytes(*ParseHelpDescription(kOldDesc)));
        m_new = Write("new.zhp", HelpToBytes(*ParseHelpDescription(kNewDesc)));
        m_dialog.SetMessageBox([this](const QString& caption, const QString& text) {
            m_messages.push_back({caption, text});
        });
    }
    void TearDown() override {
        DIdudeviRer::CloseComparisonWindows();
        guitest::FlushDeferredDeletes();
    }

    QString Write(const char* name, const std::string& bytes) {
        const QString path = m_dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }
    QString Missing(const char* name) const { return m_dir.filePath(name); }

    // The message that loading `path` gives on its own.
    static QString LoadMessage(const QString& path) {
        std::string error;
        uint32_t length = 0;
        auto block = ReadWholeFile(path.toStdString(), length, error);
        if (block) {
            LoadHelp(block.get(), length, error);
        }
        return QString::fromStdString(error);
    }

    void Compare(const QString& oldName, const QString& newName) {
        m_dialog.m_oldNameEdit->setText(oldName);
        m_dialog.m_newNameEdit->setText(newName);
        m_dialog.OnCompare();
        guitest::WaitUntil([this] { return !m_dialog.IsLaunching(); });
    }

    // The one message of the last launch.
    QString OnlyMessage() {
        EXPECT_EQ(m_messages.size(), 1u);
        if (m_messages.empty()) {
            return QString();
        }
        EXPECT_EQ(m_messages.front().caption, "Ошибка");
        return m_messages.front().text;
    }

    QTemporaryDir m_dir;
    QString m_old;
    QString m_new;
    CDudadivDlg m_dialog;
    std::vector<Message> m_messages;
};

TEST_F(StartDialog, ChecksTheNamesInOrder) {
    struct Case {
        QString oldName;
        QString newName;
        QString message;
    };
    const std::vector<Case> cases = {
        {"", "", "Введите имя старого файла!"},
        {"", "x.zhp", "Введите имя старого файла!"},
        {"x.zhp", "", "Введите имя нового файла!"},
        {"same.zhp", "same.zhp", "Имена файлов должны быть разными"},
        {" ", " ", "Имена файлов должны быть разными"},  // nothing is trimmed
    };
    for (const Case& c : cases) {
        m_messages.clear();
        Compare(c.oldName, c.newName);
        EXPECT_EQ(OnlyMessage(), c.message)
            << c.oldName.toStdString() << "|" << c.newName.toStdString();
        // The edits keep their texts.
        EXPECT_EQ(m_dialog.m_oldNameEdit->text(), c.oldName);
        EXPECT_EQ(m_dialog.m_newNameEdit->text(), c.newName);
    }
    EXPECT_TRUE(OpenFrames().empty());
}

TEST_F(StartDialog, ReportsTheFirstFailureOfReadingThenParsing) {
    const QString badOld = Write("bad-old.zhp", "not a help file");
    const std::string good = HelpToBytes(*ParseHelpDescription(kOldDesc));
    const QString badNew = Write("bad-new.zhp", good.substr(0, good.size() - 1));
    ASSERT_NE(LoadMessage(badOld), LoadMessage(badNew));
    struct Case {
        QString oldName;
        QString newName;
        QString expectedFrom;  // the file whose own message is shown
    };
    const std::vector<Case> cases = {
        {Missing("gone.zhp"), m_new, Missing("gone.zhp")},
        {Missing("gone.zhp"), Missing("gone2.zhp"), Missing("gone.zhp")},
        {m_old, Missing("gone.zhp"), Missing("gone.zhp")},
        // Both files are read before either is parsed.
        {badOld, Missing("gone.zhp"), Missing("gone.zhp")},
        {badOld, badNew, badOld},
        {m_old, badNew, badNew},
    };
    for (const Case& c : cases) {
        m_messages.clear();
        Compare(c.oldName, c.newName);
        EXPECT_EQ(OnlyMessage(), LoadMessage(c.expectedFrom))
            << c.oldName.toStdString() << " | " << c.newName.toStdString();
    }
    EXPECT_TRUE(OpenFrames().empty());
}

TEST_F(StartDialog, NamesThatDifferOnlyInCaseAreDifferentNames) {
    Compare(m_old, m_old.toUpper());
    EXPECT_EQ(OnlyMessage(), LoadMessage(m_old.toUpper()));
}

TEST_F(StartDialog, ALaunchOpensAComparisonWindow) {
    Compare(m_old, m_new);
    EXPECT_TRUE(m_messages.empty());
    const std::vector<CHelpDiffFrame*> frames = OpenFrames();
    ASSERT_EQ(frames.size(), 1u);
    CHelpDiffFrame& frame = *frames.front();
    EXPECT_EQ(frame.windowTitle(), "Сравнение '" + m_old + "' и '" + m_new + "'");
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.width(), CHelpDiffFrame::kFrameWidth);
    EXPECT_GT(frame.height(), 0);
    EXPECT_EQ(frame.parentWidget(), nullptr);
    EXPECT_EQ(frame.GetSplitter()->sizes().at(0), CHelpDiffFrame::kInitialTreeWidth);
    EXPECT_NE(frame.GetTreeView(), nullptr);
    EXPECT_NE(dynamic_cast<CEmptyView*>(frame.GetRightView()), nullptr);
    EXPECT_TRUE(frame.Differs());
    EXPECT_TRUE(m_dialog.isEnabled());
}

TEST_F(StartDialog, NamesOutsideAsciiReachTheFilesAndTheMessages) {
    const QString oldName = Write("старый файл.zhp", HelpToBytes(*ParseHelpDescription(kOldDesc)));
    Compare(oldName, m_new);
    EXPECT_TRUE(m_messages.empty());
    ASSERT_EQ(OpenFrames().size(), 1u);
    EXPECT_TRUE(OpenFrames().front()->windowTitle().contains("старый файл.zhp"));

    Compare(Missing("нет такого.zhp"), m_new);
    EXPECT_TRUE(OnlyMessage().contains("нет такого.zhp")) << OnlyMessage().toStdString();
}

TEST_F(StartDialog, EveryPressOpensAWindowOfItsOwn) {
    Compare(m_old, m_new);
    Compare(m_old, m_new);
    const std::vector<CHelpDiffFrame*> frames = OpenFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->windowTitle(), frames[1]->windowTitle());
    frames[0]->close();
    guitest::FlushDeferredDeletes();
    ASSERT_EQ(OpenFrames().size(), 1u);
    EXPECT_EQ(OpenFrames().front()->GetTreeView()->model()->rowCount(), 1);
}

TEST_F(StartDialog, AFailureOfTheComparisonIsShownAndOpensNoWindow) {
    struct Case {
        std::function<void()> fail;
        QString message;
    };
    const std::vector<Case> cases = {
        {[] { throw "error: diff failed"; }, "error: diff failed"},
        {[] { throw std::bad_alloc(); }, "Недостаточно памяти для сравнения этих файлов"},
    };
    for (const Case& c : cases) {
        m_messages.clear();
        // The comparison fails on the worker thread.
        m_dialog.SetComparer(
            [&c](IOLib::Help*, IOLib::Help*, CFolderDiff&, const CDiffOptions&) -> bool {
                c.fail();
                return false;
            });
        Compare(m_old, m_new);
        EXPECT_EQ(OnlyMessage(), c.message);
        EXPECT_TRUE(OpenFrames().empty());
    }
}

// A diff that fails later, when a changed topic of the window is selected,
// is shown by the dialog like a failure of the launch.
TEST_F(StartDialog, AWindowsLaterFailureIsShownByTheDialog) {
    Compare(m_old, m_new);
    ASSERT_EQ(OpenFrames().size(), 1u);
    CHelpDiffFrame& frame = *OpenFrames().front();
    const QModelIndex root = frame.GetTreeView()->model()->index(0, 0);
    const QModelIndex folder = frame.GetTreeView()->model()->index(0, 0, root);
    xdl_set_allocator(nullptr);  // every allocation of the engine fails
    frame.GetTreeView()->setCurrentIndex(frame.GetTreeView()->model()->index(0, 0, folder));
    InstallDiffAllocator();
    EXPECT_EQ(OnlyMessage(), QString::fromUtf8(kOutOfMemoryMessage));
}

TEST_F(StartDialog, MessagesAreBoxesOwnedByTheDialog) {
    CDudadivDlg dialog;  // with the real message box
    bool checked = false;
    OnNextModal<QMessageBox>([&](QMessageBox& box) {
        EXPECT_EQ(box.parentWidget(), &dialog);
        EXPECT_EQ(box.windowTitle(), "Ошибка");
        EXPECT_EQ(box.text(), "Введите имя старого файла!");
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box.windowModality(), Qt::WindowModal);  // comparison windows stay usable
        EXPECT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        checked = true;
        box.button(QMessageBox::Ok)->click();
    });
    dialog.OnCompare();
    EXPECT_TRUE(checked);
}

TEST_F(StartDialog, ChoosingAFileReplacesTheTextOnlyOnOk) {
    m_dialog.m_oldNameEdit->setText("typed");
    OnNextModal<QFileDialog>([](QFileDialog& files) {
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(files.nameFilters(), (QStringList{"Файлы справки (*.zhp)", "Все файлы (*.*)"}));
        EXPECT_EQ(files.selectedNameFilter(), "Файлы справки (*.zhp)");
        EXPECT_EQ(files.defaultSuffix(), "zhp");
        EXPECT_EQ(files.windowModality(), Qt::WindowModal);
        files.reject();
    });
    m_dialog.OnOpenOld();
    EXPECT_EQ(m_dialog.m_oldNameEdit->text(), "typed");

    const QString path = m_new;
    OnNextModal<QFileDialog>([path](QFileDialog& files) {
        files.selectFile(path);
        QMetaObject::invokeMethod(&files, "accept");
    });
    m_dialog.OnOpenNew();
    EXPECT_EQ(m_dialog.m_newNameEdit->text(), path);
    EXPECT_EQ(m_dialog.m_oldNameEdit->text(), "typed");
}

TEST_F(StartDialog, ShowsItsTextsWithoutADefaultButton) {
    EXPECT_EQ(m_dialog.windowTitle(), "Orv DIFF");
    EXPECT_EQ(m_dialog.size(), QSize(405, 172));
    QStringList buttons;
    for (QPushButton* button : m_dialog.findChildren<QPushButton*>()) {
        buttons << button->text();
        EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
    }
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Открыть...", "Открыть...", "Сравнить!"}));
    QStringList labels;
    for (QLabel* label : m_dialog.findChildren<QLabel*>()) {
        labels << label->text();
    }
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"Новый файл:", "Старый файл:"}));
    // The focus starts in the old file's edit, the first in the tab order.
    m_dialog.show();
    EXPECT_EQ(m_dialog.focusWidget(), m_dialog.m_oldNameEdit);
    QWidget* next = m_dialog.m_oldNameEdit;
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        order << next->objectName();
        next = next->nextInFocusChain();
    }
    EXPECT_EQ(order, (QStringList{"oldNameEdit", "newNameEdit", "openOldButton", "openNewButton",
                                  "compareButton"}));
    m_dialog.hide();
}

TEST_F(StartDialog, EnterInAnEditEscapeOrTheCloseBoxEndsTheDialog) {
    struct Case {
        QLineEdit* edit;
        Qt::Key key;
        QDialog::DialogCode result;
    };
    const std::vector<Case> cases = {
        {m_dialog.m_oldNameEdit, Qt::Key_Return, QDialog::Accepted},
        {m_dialog.m_newNameEdit, Qt::Key_Enter, QDialog::Accepted},
        {m_dialog.m_oldNameEdit, Qt::Key_Escape, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        m_dialog.setResult(-1);
        m_dialog.show();
        c.edit->setFocus();
        QTest::keyClick(c.edit, c.key);
        EXPECT_FALSE(m_dialog.isVisible());
        EXPECT_EQ(m_dialog.result(), c.result);
    }
    // The close box ends it as Cancel.
    m_dialog.setResult(-1);
    m_dialog.show();
    EXPECT_TRUE(m_dialog.close());
    EXPECT_EQ(m_dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(StartDialog, EnterOnAButtonPressesIt) {
    m_dialog.show();
    auto* compare = m_dialog.findChild<QPushButton*>("compareButton");
    compare->setFocus();
    QTest::keyClick(compare, Qt::Key_Return);
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(OnlyMessage(), "Введите имя старого файла!");
    m_dialog.hide();
}

// Checks the About box that is about to open and closes it with OK.
void ExpectAboutBox(const QWidget& owner, bool& shown) {
    OnNextModal<CAboutDlg>([&owner, &shown](CAboutDlg& box) {
        EXPECT_EQ(box.windowTitle(), "About orvdiff");
        EXPECT_EQ(box.parentWidget(), &owner);
        EXPECT_EQ(box.windowModality(), Qt::WindowModal);
        QStringList texts;
        for (QLabel* label : box.findChildren<QLabel*>()) {
            texts << label->text();
        }
        EXPECT_TRUE(texts.contains("dudadiv Version 1.0"));
        auto* ok = box.findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_TRUE(ok->isDefault());
        shown = true;
        ok->click();
    });
}

TEST_F(StartDialog, TheContextMenuAndF1OfferTheAboutBox) {
    std::unique_ptr<QMenu> menu = m_dialog.MakeContextMenu();
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* about = menu->actions().front();
    EXPECT_EQ(about->text(), "&About orvdiff...");
    bool shown = false;
    ExpectAboutBox(m_dialog, shown);
    about->trigger();
    EXPECT_TRUE(shown);

    shown = false;
    m_dialog.show();
    m_dialog.m_newNameEdit->setFocus();
    ExpectAboutBox(m_dialog, shown);
    QTest::keyClick(m_dialog.m_newNameEdit, Qt::Key_F1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_dialog.isVisible());
    m_dialog.hide();
}

TEST_F(StartDialog, EndingTheProgramClosesEveryWindow) {
    const QString oldName = m_old;
    const QString newName = m_new;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        CDudadivDlg* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* candidate = qobject_cast<CDudadivDlg*>(window);
                candidate && candidate != &m_dialog) {
                dialog = candidate;
            }
        }
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        // The dialog blocks no other window: comparison windows stay usable.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        dialog->SetMessageBox(
            [](const QString&, const QString& text) { ADD_FAILURE() << text.toStdString(); });
        dialog->m_oldNameEdit->setText(oldName);
        dialog->m_newNameEdit->setText(newName);
        dialog->OnCompare();
        dialog->OnCompare();
        guitest::WaitUntil([dialog] { return !dialog->IsLaunching(); });
        EXPECT_EQ(OpenFrames().size(), 2u);
        ran = true;
        dialog->reject();
    });
    DIdudeviRer::RunStartDialog();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(OpenFrames().empty());
}

}  // namespace
