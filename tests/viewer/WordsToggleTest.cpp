// SPDX-License-Identifier: GPL-3.0-or-later
// "По словам": the program's choice of words or characters, from the toolbar,
// the tree's menu or its key, followed by every comparison window at once and
// kept for the windows opened later.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

#include "GuiTestSupport.h"
#include "viewer/DiffStatusBar.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/FrameTools.h"
#include "viewer/GranularityChoice.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/TopicFormView.h"
#include "viewer/WordsToggle.h"

namespace {

// Drives whole comparison windows through their words action and checks what follows: the
// session's granularity, the scripts it shows, the topic form, the label that counts changed
// places and the stored setting. The tests open their windows on the same two small texts, pick a
// topic in the tree, then trigger the action or press its key. The choice is shared between
// windows and outlives them in QSettings, so the fixture clears it around each test.
const char* const kOld = "root R\ntopic A one\n  | 1234567\ntopic B\n  | same\n";
// Topic A goes from 1234567 to 12567890. By characters that is 34 taken out and 890 added, hence
// the two places expected before the toggle. Topic B is equal on both sides.
const char* const kNew = "root R\ntopic A one\n  | 12567890\ntopic B\n  | same\n";

class WordsToggle : public testing::Test {
protected:
    void SetUp() override {
        // A value left by an earlier run would open the windows in words and break the checks that
        // start from characters.
        QSettings().remove(QString::fromUtf8(CGranularityChoice::kSettingKey));
    }
    void TearDown() override {
        QSettings().remove(QString::fromUtf8(CGranularityChoice::kSettingKey));
    }

    // The caller owns the window, so it closes at the end of the test. Several may be open at the
    // same time.
    static std::unique_ptr<CHelpDiffFrame> Open() {
        auto frame =
            std::make_unique<CHelpDiffFrame>(guitest::HelpFrom(kOld), guitest::HelpFrom(kNew));
        frame->Create("words");
        frame->resize(CHelpDiffFrame::kFrameWidth, 500);
        frame->show();
        return frame;
    }
    static void Select(CHelpDiffFrame& frame, const char* label) {
        CDudadivTreeView& tree = *frame.GetTreeView();
        // The label is looked up in the diff model, while the tree wants an index of its own, so
        // ViewIndex translates between them.
        tree.setCurrentIndex(
            tree.ViewIndex(guitest::FindLabel(*tree.GetDiffModel(), QString::fromUtf8(label))));
    }
    // Null when the right side holds some other kind of view, so callers that depend on the form
    // assert it first.
    static CTopicFormView* Form(const CHelpDiffFrame& frame) {
        return qobject_cast<CTopicFormView*>(frame.GetRightView());
    }
    static QAction& Action(const CHelpDiffFrame& frame) {
        return *frame.GetWordsToggle()->GetAction();
    }
};

TEST_F(WordsToggle, OffByDefaultOnTheToolbarAndInTheTreesMenuWithItsKey) {
    const auto frame = Open();
    QAction& action = Action(*frame);
    EXPECT_TRUE(action.isCheckable());
    EXPECT_FALSE(action.isChecked());
    EXPECT_EQ(action.text(), QString::fromUtf8("По словам"));
    EXPECT_EQ(action.shortcut(), QKeySequence(Qt::ALT | Qt::Key_W));
    EXPECT_TRUE(action.toolTip().contains(QStringLiteral("Alt+W")))
        << action.toolTip().toStdString();
    EXPECT_TRUE(frame->GetTools()->GetToolBar()->actions().contains(&action));
    EXPECT_TRUE(frame->GetTreeView()->actions().contains(&action));
    EXPECT_EQ(frame->GetSession().GetOptions().granularity, DiffGranularity::Character);
}

// The shown topic is shown anew from its word scripts, and the counts of its
// changed places follow; unchecked, the characters are back.
TEST_F(WordsToggle, TheShownTopicFollowsAtOnce) {
    const auto frame = Open();
    Select(*frame, "A");
    // Kept for its address alone: the toggle puts another form in place, so this pointer is not
    // followed afterwards.
    const CTopicFormView* before = Form(*frame);
    ASSERT_NE(before, nullptr);
    const CTopicDiff* record = frame->GetSession().GetShown().diff;
    ASSERT_NE(record, nullptr);
    const QLabel& places = *frame->GetTools()->GetStatusBar()->GetPlacesLabel();
    EXPECT_EQ(places.text(), CDiffStatusBar::PlacesText(2));
    // Asks whether the label would show once the window does, so the check does not depend on the
    // window being on screen already.
    EXPECT_TRUE(places.isVisibleTo(frame.get()));

    Action(*frame).trigger();
    EXPECT_EQ(frame->GetSession().GetOptions().granularity, DiffGranularity::Word);
    EXPECT_TRUE(record->HasScripts(DiffGranularity::Word));
    EXPECT_NE(Form(*frame), before);  // shown anew
    ASSERT_NE(Form(*frame), nullptr);
    // Addresses are compared: the session has to point at the scripts held by the record itself,
    // not at equal ones elsewhere.
    EXPECT_EQ(frame->GetSession().GetShown().scripts,
              &record->GetScripts(frame->GetSession().GetOptions()));
    const CEditScript& text = (*frame->GetSession().GetShown().scripts)[TOPIC_FIELD_TEXT];
    // The texts of the runs, joined in order, must be exactly what the form displays.
    std::string merged;
    for (const CEditRun& run : text.Runs()) {
        merged += text.Text(run);
    }
    EXPECT_EQ(guitest::TextOf(*Form(*frame)->GetField(IDC_TOPIC_TEXT)).toStdString(), merged);
    EXPECT_EQ(places.text(), CDiffStatusBar::PlacesText(frame->GetSession().GetPlaces().size()));

    Action(*frame).trigger();
    EXPECT_EQ(frame->GetSession().GetOptions().granularity, DiffGranularity::Character);
    EXPECT_EQ(frame->GetSession().GetShown().scripts, &record->GetScripts(CDiffOptions()));
    // A topic that did not change has no places to count.
    Select(*frame, "B");
    EXPECT_TRUE(places.isHidden());
}

TEST_F(WordsToggle, EveryWindowFollowsAndTheChoiceIsKeptForTheNext) {
    const auto first = Open();
    const auto second = Open();
    // A topic has to be shown in the second window before the toggle, so that its word scripts can
    // be checked after a trigger in the first.
    Select(*second, "A");
    Action(*first).trigger();
    EXPECT_TRUE(Action(*second).isChecked());
    EXPECT_EQ(second->GetSession().GetOptions().granularity, DiffGranularity::Word);
    EXPECT_TRUE(second->GetSession().GetShown().diff->HasScripts(DiffGranularity::Word));
    EXPECT_TRUE(QSettings().value(QString::fromUtf8(CGranularityChoice::kSettingKey)).toBool());

    // Opened after the toggle and not triggered itself, so it can only have the choice from what
    // was kept.
    const auto third = Open();
    EXPECT_TRUE(Action(*third).isChecked());
    EXPECT_EQ(third->GetSession().GetOptions().granularity, DiffGranularity::Word);
}

TEST_F(WordsToggle, AltWSwitchesWhereverTheWindowHasTheKeyboard) {
    const auto frame = Open();
    QApplication::setActiveWindow(frame.get());
    // Qt matches a window's shortcuts only while that window is active, so the keys must wait for
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    Select(*frame, "A");
    QTextEdit* text = Form(*frame)->GetField(IDC_TOPIC_TEXT);
    text->setFocus();
    QTest::keyClick(text, Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(Action(*frame).isChecked());
    // The first key press may have replaced the form, so the text field is not used again; the
    // second press goes to the tree and switches back.
    frame->GetTreeView()->setFocus();
    QTest::keyClick(frame->GetTreeView(), Qt::Key_W, Qt::AltModifier);
    EXPECT_FALSE(Action(*frame).isChecked());
}

}  // namespace
