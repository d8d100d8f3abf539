// SPDX-License-Identifier: GPL-3.0-or-later
// "Не учитывать" in a comparison window opened by a launch: a choice compares
// the files again on a thread of its own, the window takes the new comparison
// with its current item, the choice is kept for the next launch; a rule file
// that does not read keeps OK off.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "GuiTestSupport.h"
#include "app/DIdudeviRer.h"
#include "app/DudadivDlg.h"
#include "compare/Matching.h"
#include "tools/zhpdesc/HelpDescription.h"
#include "viewer/DiffOptionsSettings.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/IgnoreMenu.h"
#include "viewer/RulesDialog.h"

namespace {

CHelpDiffFrame* OnlyFrame() {
    CHelpDiffFrame* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<CHelpDiffFrame*>(window); frame && frame->isVisible()) {
            found = frame;
        }
    }
    return found;
}

std::string CurrentLabel(const CComparisonSession& session) {
    const CDiffItem item = session.GetTree().GetItem(session.GetCurrent());
    return item.GetTopic() ? std::string(FirstWordOf(item.GetTopic()->title)) : std::string("-");
}

class IgnoreMenuTest : public testing::Test {
protected:
    void SetUp() override {
        SaveDiffOptions(IGNORE_NONE, QString());
        ASSERT_TRUE(m_dir.isValid());
        Write("old.zhp", "folder Quiet\n  topic q one\n    | Hello\ntopic loud\n  | cat\n");
        Write("new.zhp", "folder Quiet\n  topic q one\n    | HELLO\ntopic loud\n  | dog\n");
        m_dialog.m_oldNameEdit->setText(m_dir.filePath("old.zhp"));
        m_dialog.m_newNameEdit->setText(m_dir.filePath("new.zhp"));
    }
    void TearDown() override {
        DIdudeviRer::CloseComparisonWindows();
        guitest::FlushDeferredDeletes();
        SaveDiffOptions(IGNORE_NONE, QString());
    }
    void Write(const char* name, const char* description) {
        std::ofstream(m_dir.filePath(name).toStdString(), std::ios::binary)
            << HelpToBytes(*ParseHelpDescription(description));
    }
    CHelpDiffFrame* Launch() {
        m_dialog.OnCompare();
        EXPECT_TRUE(guitest::WaitUntil([this] { return !m_dialog.IsLaunching(); }));
        return OnlyFrame();
    }

    QTemporaryDir m_dir;
    CDudadivDlg m_dialog;
};

TEST_F(IgnoreMenuTest, AChoiceComparesAgainKeepingTheCurrentItem) {
    CHelpDiffFrame* frame = Launch();
    ASSERT_NE(frame, nullptr);
    CIgnoreMenu* menu = frame->GetIgnoreMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetButton()->accessibleName(), QString::fromUtf8("Не учитывать"));
    CComparisonSession& session = frame->GetSession();
    const CItemTree& tree = session.GetTree();
    const ItemNode quiet = tree.GetChild(CItemTree::kRoot, 0);
    ASSERT_EQ(tree.GetChildCount(quiet), 1u);
    session.Select(tree.GetChild(quiet, 0));
    ASSERT_EQ(CurrentLabel(session), "q");
    EXPECT_EQ(session.GetTotals().items.changedTopics, 2u);

    menu->GetKindAction(IGNORE_CASE)->trigger();
    EXPECT_FALSE(menu->GetButton()->isEnabled());  // until the comparison is back
    ASSERT_TRUE(guitest::WaitUntil([&] { return menu->GetButton()->isEnabled(); }));
    EXPECT_EQ(OnlyFrame(), frame);  // the same window
    EXPECT_EQ(session.GetOptions().ignore, unsigned{IGNORE_CASE});
    EXPECT_EQ(CurrentLabel(session), "q");
    EXPECT_EQ(session.GetTotals().items.changedTopics, 1u);
    EXPECT_EQ(session.GetTotals().items.ignoredTopics, 1u);
    EXPECT_TRUE(menu->GetKindAction(IGNORE_CASE)->isChecked());
    ASSERT_NE(session.GetShown().scripts, nullptr);
    EXPECT_FALSE((*session.GetShown().scripts)[TOPIC_FIELD_TEXT].HasMajorChange());
    // Kept for the comparisons started from now on.
    EXPECT_EQ(SavedDiffOptions().ignore, unsigned{IGNORE_CASE});
    DIdudeviRer::CloseComparisonWindows();
    guitest::FlushDeferredDeletes();
    CHelpDiffFrame* next = Launch();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetOptions().ignore, unsigned{IGNORE_CASE});
}

TEST(RulesDialogTest, ShowsWhatIsWrongAndTheTextAsCompared) {
    CRulesDialog dialog(QStringLiteral("https?://\thttp://\n"), IGNORE_CASE);
    dialog.GetSample()->setText(QString::fromUtf8("Ссылка https://X"));
    EXPECT_EQ(dialog.GetResult()->text(), QString::fromUtf8("ссылка http://x"));
    EXPECT_TRUE(dialog.GetButtons()->button(QDialogButtonBox::Ok)->isEnabled());
    dialog.GetRulesEdit()->setPlainText(QStringLiteral("ok\tfine\n(broken\tx\n"));
    EXPECT_FALSE(dialog.GetButtons()->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_TRUE(
        dialog.GetStatus()->text().startsWith(QString::fromUtf8("строка 2: ошибка в образце")))
        << dialog.GetStatus()->text().toStdString();
    EXPECT_EQ(dialog.GetStatus()->accessibleName(), dialog.GetStatus()->text());
    EXPECT_FALSE(dialog.GetRulesEdit()->tabChangesFocus());  // a tab separates the two
}

}  // namespace
