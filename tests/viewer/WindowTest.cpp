// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window as a person uses it: shown, activated and focused, then
// resized, tabbed through, scrolled, zoomed, closed and opened again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include "GuiTestSupport.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/ReviewTools.h"
#include "viewer/TopicFormView.h"

namespace {

using guitest::HelpFrom;

const char* const kOldHelp = R"(folder Folder
  topic Inner x
topic Changed title
  | old text
topic Plain same
)";
const char* const kNewHelp = R"(folder Folder
  topic Inner x
topic Changed title
  | new text
topic Plain same
)";

// A window as the program opens it, shown, active and with the focus in its tree.
std::unique_ptr<CHelpDiffFrame> OpenWindow(const std::string& oldDesc, const std::string& newDesc,
                                           int width = CHelpDiffFrame::kFrameWidth) {
    auto frame = std::make_unique<CHelpDiffFrame>(HelpFrom(oldDesc), HelpFrom(newDesc));
    frame->Create("window");
    frame->resize(width, 500);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->GetTreeView()->setFocus();
    return frame;
}

int TreeWidth(const CHelpDiffFrame& frame) {
    return frame.GetSplitter()->sizes().at(0);
}

CTopicFormView* TopicView(const CHelpDiffFrame& frame) {
    return qobject_cast<CTopicFormView*>(frame.GetRightView());
}

// Moves the tree's selection with the keyboard, as a user does.
void Key(CHelpDiffFrame& frame, Qt::Key key) {
    QTest::keyClick(frame.GetTreeView(), key);
}

TEST(Window, TheTreeKeepsItsWidthThroughResizesAndSelections) {
    auto frame = OpenWindow(kOldHelp, kNewHelp);
    ASSERT_EQ(TreeWidth(*frame), CHelpDiffFrame::kInitialTreeWidth);
    struct Step {
        Qt::Key key;  // a selection made before the resize, or none
        int width;
    };
    const Step steps[] = {
        {Qt::Key_unknown, 1500}, {Qt::Key_Down, 900},  {Qt::Key_Down, 1400},
        {Qt::Key_Down, 700},     {Qt::Key_Home, 1200}, {Qt::Key_End, 810},
    };
    for (const Step& step : steps) {
        if (step.key != Qt::Key_unknown) {
            Key(*frame, step.key);
        }
        frame->resize(step.width, 500);
        QApplication::processEvents();
        EXPECT_EQ(TreeWidth(*frame), CHelpDiffFrame::kInitialTreeWidth) << step.width;
    }
    // After the user moved the splitter, the tree keeps that width instead.
    QSplitter& splitter = *frame->GetSplitter();
    splitter.setSizes({300, splitter.width() - 300 - splitter.handleWidth()});
    for (const int width : {1300, 800, 1000}) {
        Key(*frame, Qt::Key_Up);
        frame->resize(width, 500);
        QApplication::processEvents();
        EXPECT_EQ(TreeWidth(*frame), 300) << width;
    }
}

TEST(Window, TabGoesFromTheTreeToTitleTextAndModes) {
    auto frame = OpenWindow(kOldHelp, kNewHelp);
    Key(*frame, Qt::Key_End);  // the changed topic comes last
    CTopicFormView* view = TopicView(*frame);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetMode(), IDC_MODE_MERGE);
    EXPECT_EQ(view->focusPolicy(), Qt::NoFocus);  // the scroll area is no stop of its own

    // The note under the topic comes after the topic.
    QWidget* const note = frame->GetReviewTools()->GetNoteField();
    QWidget* const expected[] = {view->GetField(IDC_TOPIC_TITLE), view->GetField(IDC_TOPIC_TEXT),
                                 view->GetModeButton(IDC_MODE_MERGE), note, frame->GetTreeView()};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
    }
    // Backwards in the reverse order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), note);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), view->GetModeButton(IDC_MODE_MERGE));

    // A plain topic's mode buttons are disabled and so skipped.
    Key(*frame, Qt::Key_Up);
    view = TopicView(*frame);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->GetModeButton(IDC_MODE_OLD_TEXT)->isEnabled());
    // From the tree, as after a click in it (the focused mode button is gone
    // with its pane, and the focus went on to the note).
    frame->GetTreeView()->setFocus(Qt::MouseFocusReason);
    for (QWidget* next : {static_cast<QWidget*>(view->GetField(IDC_TOPIC_TITLE)),
                          static_cast<QWidget*>(view->GetField(IDC_TOPIC_TEXT)), note,
                          static_cast<QWidget*>(frame->GetTreeView())}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

// Folders nested `depth` deep, each with a long name, the innermost holding a topic.
std::string DeepHelp(int depth) {
    std::string description;
    for (int level = 0; level < depth; ++level) {
        description += std::string(static_cast<std::size_t>(level) * 2, ' ') +
                       "folder Folder_with_a_long_name_" + std::to_string(level) + "\n";
    }
    description += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "topic Deepest t\n";
    return description;
}

TEST(Window, TheSelectedItemIsScrolledIntoViewSideways) {
    auto frame = OpenWindow(DeepHelp(25), DeepHelp(25));
    CDudadivTreeView& tree = *frame->GetTreeView();
    tree.expandAll();
    QApplication::processEvents();
    const auto labelInView = [&tree] {
        const QModelIndex current = tree.currentIndex();
        QRect label = tree.visualRect(current);
        label.setWidth(std::min(label.width(), tree.sizeHintForIndex(current).width()));
        // All of it, or as much as fits from its start.
        const int width = tree.viewport()->width();
        const bool shown = label.left() >= 0 && (label.right() < width || label.left() == 0);
        if (!shown) {
            ADD_FAILURE() << label.left() << ".." << label.right() << " in " << width;
        }
        return shown;
    };
    // Down the whole tree by keys: each selected label comes into the pane.
    Key(*frame, Qt::Key_Home);
    for (int i = 0; i < 26; ++i) {
        Key(*frame, Qt::Key_Down);
        EXPECT_TRUE(labelInView()) << "row " << i + 1;
    }
    EXPECT_EQ(tree.currentIndex().data().toString(), "Deepest");
    EXPECT_GT(tree.horizontalScrollBar()->value(), 0);
    // And back to the root by type-ahead and by Home.
    Key(*frame, Qt::Key_Home);
    EXPECT_TRUE(labelInView());
    EXPECT_EQ(tree.horizontalScrollBar()->value(), 0);
    tree.keyboardSearch("Deepest");
    EXPECT_EQ(tree.currentIndex().data().toString(), "Deepest");
    EXPECT_TRUE(labelInView());
}

TEST(Window, ZoomAppliesToEveryTopicOfTheWindow) {
    auto frame = OpenWindow(kOldHelp, kNewHelp);
    Key(*frame, Qt::Key_End);
    const int normal = CTopicFormView::kFieldFontPixels;
    const auto pixels = [&frame] {
        CTopicFormView* view = TopicView(*frame);
        EXPECT_EQ(view->GetField(IDC_TOPIC_TITLE)->font().pixelSize(),
                  view->GetField(IDC_TOPIC_TEXT)->font().pixelSize());
        return view->GetField(IDC_TOPIC_TEXT)->font().pixelSize();
    };
    ASSERT_EQ(pixels(), normal);
    const int step = CHelpDiffFrame::kZoomStepPixels;
    QTest::keyClick(frame->GetTreeView(), Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(pixels(), normal + step);
    QTest::keyClick(frame->GetTreeView(), Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(pixels(), normal + 2 * step);
    // The next topic shows at the same zoom.
    Key(*frame, Qt::Key_Up);
    EXPECT_EQ(pixels(), normal + 2 * step);
    QTest::keyClick(frame->GetTreeView(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(pixels(), normal + step);

    // Ctrl+wheel over the text zooms the window's text, not that field alone.
    QTextEdit& text = *TopicView(*frame)->GetField(IDC_TOPIC_TEXT);
    const QPointF at(10, 10);
    QWheelEvent wheel(at, text.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(text.viewport(), &wheel);
    EXPECT_EQ(pixels(), normal + 2 * step);
    EXPECT_EQ(frame->GetZoom(), 2);

    QTest::keyClick(&text, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(pixels(), normal);
    // The zoom has bounds.
    for (int i = 0; i < 50; ++i) {
        frame->ZoomOut();
    }
    EXPECT_EQ(frame->GetZoom(), CHelpDiffFrame::kMinZoom);
    EXPECT_GT(pixels(), 0);
}

TEST(Window, ANewWindowTakesTheSizeAndTreeWidthOfTheOneClosedLast) {
    QSettings().clear();
    EXPECT_FALSE(CHelpDiffFrame::SavedWindowSize().isValid());
    auto* first = OpenWindow(kOldHelp, kNewHelp).release();
    first->resize(1000, 640);
    first->GetSplitter()->setSizes({260, 1000 - 260 - first->GetSplitter()->handleWidth()});
    first->close();
    guitest::FlushDeferredDeletes();

    EXPECT_EQ(CHelpDiffFrame::SavedWindowSize(), QSize(1000, 640));
    EXPECT_EQ(CHelpDiffFrame::SavedTreeWidth(), 260);
    auto second = OpenWindow(kOldHelp, kNewHelp, CHelpDiffFrame::SavedWindowSize().width());
    EXPECT_EQ(TreeWidth(*second), 260);
    QSettings().clear();
}

}  // namespace
