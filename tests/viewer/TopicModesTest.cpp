// SPDX-License-Identifier: GPL-3.0-or-later
// The topic pane of a comparison window across its four modes: "Рядом" beside
// the three others, the current change kept in view when the mode changes,
// what each mode copies, and the hits of a search selected in the text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "GuiTestSupport.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/FrameTools.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/HelpTextEdit.h"
#include "viewer/SideBySideView.h"
#include "viewer/TopicFormView.h"
#include "viewer/TreeSearchBar.h"

namespace {

// A long text with one line changed near its end, and a short changed topic.
std::string LongText(const char* changed) {  // of letters that no other line holds
    std::string text;
    for (int line = 0; line < 300; ++line) {
        text += "  | line " + std::to_string(line) + (line == 250 ? changed : " same") + "\n";
    }
    return text;
}

const std::string kOld = "root R\ntopic A one\n  | keep old here\ntopic Big text\n" +
                         LongText(" OLD") + "topic C x\n  | other\n";
const std::string kNew = "root R\ntopic A one\n  | keep new here\ntopic Big text\n" +
                         LongText(" NEW") + "topic C x\n  | other\n";

class Window {
public:
    Window()
        : m_frame(
              std::make_unique<CHelpDiffFrame>(guitest::HelpFrom(kOld), guitest::HelpFrom(kNew))) {
        m_frame->Create("modes");
        m_frame->resize(1200, 500);
        m_frame->show();
        m_frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    }

    CHelpDiffFrame& Frame() const { return *m_frame; }
    CDudadivTreeView& Tree() const { return *m_frame->GetTreeView(); }
    CTopicFormView* Form() const { return qobject_cast<CTopicFormView*>(m_frame->GetRightView()); }
    void Select(const char* label) const {
        Tree().setCurrentIndex(
            Tree().ViewIndex(guitest::FindLabel(*Tree().GetDiffModel(), QString::fromUtf8(label))));
        QCoreApplication::processEvents();
    }
    void Mode(int id) const {
        Form()->GetModeButton(id)->click();
        QCoreApplication::processEvents();
    }
    void NextChange() const {
        m_frame->GetTools()->NextChange();
        QCoreApplication::processEvents();
    }
    QString Selected(QTextEdit& field) const { return field.textCursor().selectedText(); }
    CSideBySideView& Side() const { return *Form()->GetSideBySide(); }

private:
    std::unique_ptr<CHelpDiffFrame> m_frame;
};

TEST(TopicModes, SideBySideIsAFourthModeThatStaysFromTopicToTopic) {
    const Window window;
    window.Select("A");
    CTopicFormView& form = *window.Form();
    QRadioButton* side = form.GetModeButton(IDC_MODE_SIDE_BY_SIDE);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->text(), QString::fromUtf8("Рядом"));
    EXPECT_TRUE(side->isEnabled());
    // Inside the group box, beside the three others.
    EXPECT_TRUE(form.GetModeGroup()->geometry().contains(side->geometry()));
    const QRect title = form.GetField(IDC_TOPIC_TITLE)->geometry();
    const QRect text = form.GetField(IDC_TOPIC_TEXT)->geometry();

    window.Mode(IDC_MODE_SIDE_BY_SIDE);
    EXPECT_EQ(window.Frame().GetSession().GetMode(), TopicMode::SideBySide);
    EXPECT_TRUE(window.Side().isVisible());
    EXPECT_FALSE(form.GetField(IDC_TOPIC_TEXT)->isVisible());
    // The whole width of the pane, each side half of it.
    EXPECT_GE(window.Side().width(), form.viewport()->width() - 2 * 11);
    EXPECT_GT(window.Side().GetText(TEXT_OLD)->width(), window.Side().width() / 2 - 20);
    EXPECT_EQ(guitest::TextOf(*window.Side().GetText(TEXT_OLD)), "keep old here");
    EXPECT_EQ(guitest::TextOf(*window.Side().GetText(TEXT_NEW)), "keep new here");

    // The next changed topic opens side by side too; a topic that did not
    // change shows plain, and the one after it side by side again.
    window.Select("Big");
    ASSERT_NE(window.Form(), nullptr);
    EXPECT_TRUE(window.Form()->GetModeButton(IDC_MODE_SIDE_BY_SIDE)->isChecked());
    EXPECT_TRUE(window.Side().isVisible());
    window.Select("C");
    EXPECT_FALSE(window.Form()->GetModeButton(IDC_MODE_SIDE_BY_SIDE)->isEnabled());
    window.Select("A");
    EXPECT_TRUE(window.Form()->GetModeButton(IDC_MODE_SIDE_BY_SIDE)->isChecked());

    // The other modes keep the form's own fields where they were; and start
    // merged again on the next topic.
    window.Mode(IDC_MODE_NEW_TEXT);
    EXPECT_TRUE(window.Form()->GetField(IDC_TOPIC_TEXT)->isVisible());
    EXPECT_EQ(window.Form()->GetField(IDC_TOPIC_TITLE)->geometry(), title);
    EXPECT_EQ(window.Form()->GetField(IDC_TOPIC_TEXT)->geometry().left(), text.left());
    EXPECT_EQ(window.Form()->GetField(IDC_TOPIC_TEXT)->geometry().width(), text.width());
    window.Select("Big");
    EXPECT_TRUE(window.Form()->GetModeButton(IDC_MODE_MERGE)->isChecked());
}

// A mode checked without a click, as the keys or assistive technology's
// action check it, shows as well.
TEST(TopicModes, AModeCheckedAnyWayShows) {
    const Window window;
    window.Select("A");
    window.Form()->GetModeButton(IDC_MODE_SIDE_BY_SIDE)->toggle();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Frame().GetSession().GetMode(), TopicMode::SideBySide);
    ASSERT_NE(window.Form()->GetSideBySide(), nullptr);
    EXPECT_TRUE(window.Side().isVisible());
    window.Form()->GetModeButton(IDC_MODE_OLD_TEXT)->setFocus();
    window.Form()->GetModeButton(IDC_MODE_OLD_TEXT)->toggle();
    EXPECT_EQ(guitest::TextOf(*window.Form()->GetField(IDC_TOPIC_TEXT)), "keep old here");
}

// Side by side follows the window's zoom, and lines its rows up at the new size.
TEST(TopicModes, SideBySideFollowsTheZoom) {
    const Window window;
    window.Select("Big");
    window.Mode(IDC_MODE_SIDE_BY_SIDE);
    const int before = window.Side().GetText(TEXT_NEW)->font().pixelSize();
    window.Frame().ZoomIn();
    window.Frame().ZoomIn();
    QCoreApplication::processEvents();
    for (const TextSide side : {TEXT_OLD, TEXT_NEW}) {
        EXPECT_EQ(window.Side().GetText(side)->font().pixelSize(),
                  before + 2 * CHelpDiffFrame::kZoomStepPixels);
        EXPECT_EQ(window.Side().GetTitle(side)->font().pixelSize(),
                  before + 2 * CHelpDiffFrame::kZoomStepPixels);
    }
    EXPECT_EQ(window.Side().GetText(TEXT_OLD)->verticalScrollBar()->maximum(),
              window.Side().GetText(TEXT_NEW)->verticalScrollBar()->maximum());
}

// F8 side by side selects a place's deleted part on the left and its inserted
// part on the right, both scrolled to it; and whichever mode comes next shows
// the same change selected.
TEST(TopicModes, TheCurrentChangeStaysSelectedAcrossTheModes) {
    const Window window;
    window.Select("A");
    window.NextChange();  // from A's place to Big's
    window.NextChange();
    ASSERT_EQ(window.Tree().currentIndex().data().toString(), "Big");
    QTextEdit& merged = *window.Form()->GetField(IDC_TOPIC_TEXT);
    EXPECT_EQ(window.Selected(merged), QString::fromUtf8("OLDNEW"));

    window.Mode(IDC_MODE_OLD_TEXT);
    EXPECT_EQ(window.Selected(merged), QString::fromUtf8("OLD"));
    EXPECT_TRUE(merged.viewport()->rect().contains(merged.cursorRect().center()));
    window.Mode(IDC_MODE_NEW_TEXT);
    EXPECT_EQ(window.Selected(merged), QString::fromUtf8("NEW"));
    window.Mode(IDC_MODE_SIDE_BY_SIDE);
    QTextEdit& left = *window.Side().GetText(TEXT_OLD);
    QTextEdit& right = *window.Side().GetText(TEXT_NEW);
    EXPECT_EQ(window.Selected(left), QString::fromUtf8("OLD"));
    EXPECT_EQ(window.Selected(right), QString::fromUtf8("NEW"));
    EXPECT_GT(right.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(right.viewport()->rect().contains(right.cursorRect().center()));
    EXPECT_EQ(left.verticalScrollBar()->value(), right.verticalScrollBar()->value());

    // Back to the place before: A's, at once both sides.
    window.Frame().GetTools()->PreviousChange();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Tree().currentIndex().data().toString(), "A");
    EXPECT_EQ(window.Selected(*window.Side().GetText(TEXT_OLD)), "old");
    EXPECT_EQ(window.Selected(*window.Side().GetText(TEXT_NEW)), "new");
}

// Without a current change, the line at the top stays at the top.
TEST(TopicModes, TheTopLineStaysAtTheTop) {
    const Window window;
    window.Select("Big");
    QTextEdit& text = *window.Form()->GetField(IDC_TOPIC_TEXT);
    QScrollBar& bar = *text.verticalScrollBar();
    bar.setValue(bar.maximum() / 2);
    // The first line whole in view, below the margin above a text's first line.
    const auto topLine = [](QTextEdit& field) {
        const QTextCursor top = field.cursorForPosition(
            QPoint(1, static_cast<int>(field.document()->documentMargin()) + 1));
        QTextCursor line = top;
        line.movePosition(QTextCursor::StartOfBlock);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        return line.selectedText();
    };
    const QString before = topLine(text);
    ASSERT_TRUE(before.startsWith("line ")) << before.toStdString();
    window.Mode(IDC_MODE_NEW_TEXT);
    EXPECT_EQ(topLine(text), before);
    window.Mode(IDC_MODE_SIDE_BY_SIDE);
    EXPECT_EQ(topLine(*window.Side().GetText(TEXT_NEW)), before);
    EXPECT_EQ(topLine(*window.Side().GetText(TEXT_OLD)), before);
    window.Mode(IDC_MODE_MERGE);
    EXPECT_EQ(topLine(*window.Form()->GetField(IDC_TOPIC_TEXT)), before);
}

// A merged text copies as the new text; the old text as the old one; each
// side of "Рядом" as its own.
TEST(TopicModes, EachModeCopiesItsOwnText) {
    const Window window;
    window.Select("A");
    QClipboard& clipboard = *QGuiApplication::clipboard();
    const auto copyAll = [&](QTextEdit& field) {
        clipboard.clear();
        field.selectAll();
        field.copy();
        return clipboard.text();
    };
    EXPECT_EQ(copyAll(*window.Form()->GetField(IDC_TOPIC_TEXT)), "keep new here");
    EXPECT_EQ(guitest::TextOf(*window.Form()->GetField(IDC_TOPIC_TEXT)), "keep oldnew here");
    window.Mode(IDC_MODE_OLD_TEXT);
    EXPECT_EQ(copyAll(*window.Form()->GetField(IDC_TOPIC_TEXT)), "keep old here");
    window.Mode(IDC_MODE_SIDE_BY_SIDE);
    EXPECT_EQ(copyAll(*window.Side().GetText(TEXT_OLD)), "keep old here");
    EXPECT_EQ(copyAll(*window.Side().GetText(TEXT_NEW)), "keep new here");
    EXPECT_EQ(copyAll(*window.Side().GetTitle(TEXT_NEW)), "A one");
    // Part of a merged text: the new text's part of it.
    window.Mode(IDC_MODE_MERGE);
    QTextEdit& merged = *window.Form()->GetField(IDC_TOPIC_TEXT);
    QTextCursor part(merged.document());
    part.setPosition(2);
    part.setPosition(11, QTextCursor::KeepAnchor);  // "ep oldnew"
    merged.setTextCursor(part);
    merged.copy();
    EXPECT_EQ(clipboard.text(), "ep new");
}

// A search of the texts selects its hit in the text and scrolls to it; F3 goes
// through the hits inside the topic before the next one, in any mode.
TEST(TopicModes, ASearchHitIsSelectedInTheText) {
    const Window window;
    CFrameTools& tools = *window.Frame().GetTools();
    tools.OpenSearch();
    tools.GetSearchBar()->GetTextsOption()->setChecked(true);
    tools.GetSearchBar()->GetField()->setText("line 24");
    tools.RunSearch();
    tools.FindMatch(true);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.Tree().currentIndex().data().toString(), "Big");
    QTextEdit& text = *window.Form()->GetField(IDC_TOPIC_TEXT);
    EXPECT_EQ(window.Selected(text), "line 24");
    EXPECT_EQ(text.textCursor().selectionStart(),
              text.document()->findBlockByNumber(24).position());
    tools.FindMatch(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(text.textCursor().selectionStart(),
              text.document()->findBlockByNumber(240).position());
    EXPECT_TRUE(text.viewport()->rect().contains(text.cursorRect().center()));
    window.Mode(IDC_MODE_SIDE_BY_SIDE);
    tools.FindMatch(true);
    QCoreApplication::processEvents();
    QTextEdit& right = *window.Side().GetText(TEXT_NEW);
    EXPECT_EQ(window.Selected(right), "line 24");
    EXPECT_GT(right.verticalScrollBar()->value(), 0);
}

}  // namespace
