// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include "GuiTestSupport.h"
#include "loading/UserMessages.h"
#include "textdiff/CharDiff.h"
#include "viewer/DiffStatusBar.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/EmptyView.h"
#include "viewer/FrameTools.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/ReviewTools.h"
#include "viewer/StateImages.h"
#include "viewer/TopicFormView.h"
#include "xdiff/xdiff.h"

namespace {

using guitest::DescribeTree;
using guitest::HelpFrom;

// One child of each kind under a changed root, and one of each inside a changed folder.
const char* const kOldHelp = R"(root Root
folder Gone
  folder Inner
    topic Deep x
  topic InGone one
folder Kept
  topic K same
folder Changed
  topic C1 first
    | old
topic TR removed topic
topic TS same
topic TC title
  | old text
topic Lonely
topic  starts with a blank
)";

const char* const kNewHelp = R"(root Other root name
folder Kept
  topic K same
folder New
  folder Sub
  topic InNew
folder Changed
  topic C1 first
    | new
topic TS same
topic TA added
topic TC title
  | new text
topic Lonely
topic  starts with a blank
)";

std::unique_ptr<CHelpDiffFrame> MakeFrame(const std::string& oldDesc, const std::string& newDesc) {
    auto frame = std::make_unique<CHelpDiffFrame>(HelpFrom(oldDesc), HelpFrom(newDesc));
    frame->Create("test");
    frame->resize(CHelpDiffFrame::kFrameWidth, 500);
    frame->show();
    return frame;
}

const CDiffTreeModel& Model(const CHelpDiffFrame& frame) {
    return *frame.GetTreeView()->GetDiffModel();
}

QModelIndex Find(const CHelpDiffFrame& frame, const QString& label) {
    return guitest::FindLabel(Model(frame), label);
}

void Select(CHelpDiffFrame& frame, const QString& label) {
    const QModelIndex index = Find(frame, label);
    ASSERT_TRUE(index.isValid()) << label.toStdString();
    frame.GetTreeView()->setCurrentIndex(frame.GetTreeView()->ViewIndex(index));
}

TEST(ComparisonTree, ShowsEveryStateWithItsImagesDataAndOrder) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    ASSERT_EQ(Model(*frame).rowCount(), 1);
    const std::vector<std::string> expected = {
        "Root 9/13 -",  // the old root's name
        "  Gone 14/18 -",
        "    Inner 14/18 -",
        "      Deep 16/16 topic",
        "    InGone 16/16 topic",
        "  Kept 2/6 -",
        "    K 5/5 topic",
        "  New 15/19 -",
        "    Sub 15/19 -",
        "    InNew 17/17 topic",
        "  Changed 9/13 -",
        "    C1 12/12 diff",
        "  TR 16/16 topic",
        "  TS 5/5 topic",
        "  Lonely 5/5 topic",
        "   5/5 topic",  // a title that begins with a blank has an empty label
        "  TA 17/17 topic",
        "  TC 12/12 diff",
    };
    EXPECT_EQ(DescribeTree(Model(*frame)), expected);
}

TEST(ComparisonTree, OnlyTheRootIsExpanded) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    const CDiffTreeModel& model = Model(*frame);
    const CDudadivTreeView& tree = *frame->GetTreeView();
    EXPECT_TRUE(tree.isExpanded(tree.ViewIndex(model.GetRootIndex())));
    std::vector<QModelIndex> pending;
    for (int row = 0; row < model.rowCount(model.GetRootIndex()); ++row) {
        pending.push_back(model.index(row, 0, model.GetRootIndex()));
    }
    while (!pending.empty()) {
        const QModelIndex index = pending.back();
        pending.pop_back();
        EXPECT_FALSE(tree.isExpanded(tree.ViewIndex(index))) << model.GetLabel(index).toStdString();
        for (int row = 0; row < model.rowCount(index); ++row) {
            pending.push_back(model.index(row, 0, index));
        }
    }
}

TEST(ComparisonTree, ItemsPointIntoTheRightFile) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    const auto item = [&](const char* label) { return Model(*frame).GetItem(Find(*frame, label)); };
    // Removed topics are the old file's, kept and added ones the new file's.
    EXPECT_EQ(item("TR").GetTopic()->title.View(), "TR removed topic");
    EXPECT_EQ(item("TA").GetTopic()->title.View(), "TA added");
    const CTopicDiff* changed = item("TC").GetTopicRecord();
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->m_element->text.View(), "old text");
}

TEST(ComparisonTree, IconsShowTheImageAndTheSelectedImage) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    const CDudadivTreeView& tree = *frame->GetTreeView();
    ASSERT_TRUE(tree.HasImageList());
    const QIcon icon =
        qvariant_cast<QIcon>(Model(*frame).data(Model(*frame).GetRootIndex(), Qt::DecorationRole));
    const QSize size(kStateImageSize, kStateImageSize);
    EXPECT_EQ(icon.pixmap(size, QIcon::Normal).toImage(),
              tree.GetImage(IMAGE_CHANGED_FOLDER).toImage());
    EXPECT_EQ(icon.pixmap(size, QIcon::Selected).toImage(),
              tree.GetImage(IMAGE_CHANGED_FOLDER_SELECTED).toImage());
}

TEST(ComparisonTree, StateImagesAreTransparentWhereWhite) {
    CDudadivTreeView tree;
    tree.OnInitialUpdate();
    ASSERT_TRUE(tree.HasImageList());
    for (int i = 0; i < kStateImageCount; ++i) {
        const QImage image = tree.GetImage(i).toImage();
        ASSERT_EQ(image.size(), QSize(kStateImageSize, kStateImageSize)) << i;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "corner of image " << i;
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                EXPECT_FALSE(pixel.alpha() != 0 && pixel == Qt::white) << i;
                opaque += pixel.alpha() != 0;
            }
        }
        EXPECT_GT(opaque, 0) << "image " << i << " shows nothing";
    }
}

TEST(ComparisonFrame, IdenticalFilesGiveThePlainRoot) {
    auto frame = MakeFrame(kNewHelp, kNewHelp);
    EXPECT_FALSE(frame->Differs());
    EXPECT_EQ(DescribeTree(Model(*frame)).front(), "Other root name 2/6 -");
    for (const std::string& line : DescribeTree(Model(*frame))) {
        EXPECT_TRUE(line.find(" 2/6 -") != std::string::npos ||
                    line.find(" 5/5 topic") != std::string::npos)
            << line;
    }
}

TEST(ComparisonFrame, ADeepChangeMarksTheRoot) {
    const char* oldHelp = "folder A\n  folder B\n    topic T\n      | x\n";
    const char* newHelp = "folder A\n  folder B\n    topic T\n      | y\n";
    auto frame = MakeFrame(oldHelp, newHelp);
    EXPECT_TRUE(frame->Differs());
    EXPECT_EQ(DescribeTree(Model(*frame)), (std::vector<std::string>{
                                               " 9/13 -",
                                               "  A 9/13 -",
                                               "    B 9/13 -",
                                               "      T 12/12 diff",
                                           }));
}

TEST(ComparisonFrame, OpensWithTheTreeOnTheLeftAndABlankPane) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    EXPECT_EQ(frame->windowTitle(), "test");
    QSplitter* splitter = frame->GetSplitter();
    ASSERT_EQ(splitter->count(), 2);
    // The panes fill the window's width, between the toolbar and the note
    // field, which stands on the status bar.
    const QWidget* toolBar = frame->GetTools()->GetToolBar();
    const QWidget* noteBar = frame->GetReviewTools()->GetNoteBar();
    const QWidget* statusBar = frame->GetTools()->GetStatusBar();
    EXPECT_EQ(splitter->geometry(),
              QRect(0, toolBar->geometry().bottom() + 1, frame->width(),
                    noteBar->geometry().top() - toolBar->geometry().bottom() - 1));
    EXPECT_EQ(noteBar->geometry().bottom() + 1, statusBar->geometry().top());
    EXPECT_EQ(noteBar->width(), frame->width());
    EXPECT_EQ(statusBar->geometry().bottom(), frame->rect().bottom());
    EXPECT_LT(statusBar->height(), 40);
    EXPECT_EQ(splitter->sizes().at(0), CHelpDiffFrame::kInitialTreeWidth);
    EXPECT_NE(dynamic_cast<CDudadivTreeView*>(splitter->widget(0)), nullptr);
    EXPECT_NE(dynamic_cast<CEmptyView*>(frame->GetRightView()), nullptr);
    // Buttons at every parent, the root's included, and lines between the items.
    EXPECT_TRUE(frame->GetTreeView()->rootIsDecorated());
    EXPECT_EQ(frame->GetTreeView()->style()->name(), "windows");

    // Wider or narrower, the tree keeps its width and the right pane takes the change.
    frame->resize(1000, 500);
    EXPECT_EQ(splitter->sizes().at(0), CHelpDiffFrame::kInitialTreeWidth);
    frame->resize(700, 500);
    EXPECT_EQ(splitter->sizes().at(0), CHelpDiffFrame::kInitialTreeWidth);
}

TEST(ComparisonFrame, SelectionSwapsTheRightPane) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);

    Select(*frame, "TC");
    auto* first = dynamic_cast<CTopicFormView*>(frame->GetRightView());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMode(), IDC_MODE_MERGE);
    EXPECT_EQ(first->GetField(IDC_TOPIC_TEXT)->toPlainText(), "oldnew text");
    first->GetModeButton(IDC_MODE_NEW_TEXT)->click();
    QPointer<QWidget> previous(first);

    // A new view for each topic: the chosen mode does not carry over.
    Select(*frame, "C1");
    auto* second = dynamic_cast<CTopicFormView*>(frame->GetRightView());
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(previous.isNull());
    EXPECT_EQ(second->GetMode(), IDC_MODE_MERGE);

    Select(*frame, "TA");
    auto* plain = dynamic_cast<CTopicFormView*>(frame->GetRightView());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetMode(), IDC_MODE_OLD_TEXT);
    EXPECT_EQ(plain->GetField(IDC_TOPIC_TITLE)->toPlainText(), "TA added");

    Select(*frame, "Kept");
    EXPECT_NE(dynamic_cast<CEmptyView*>(frame->GetRightView()), nullptr);
    Select(*frame, "Root");
    EXPECT_NE(dynamic_cast<CEmptyView*>(frame->GetRightView()), nullptr);
}

TEST(ComparisonFrame, ControlClickKeepsTheShownTopicSelected) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    Select(*frame, "TC");
    CDudadivTreeView* tree = frame->GetTreeView();
    const QModelIndex item = tree->currentIndex();
    QWidget* shown = frame->GetRightView();

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->visualRect(item).center());

    EXPECT_TRUE(tree->selectionModel()->isSelected(item));
    EXPECT_EQ(tree->currentIndex(), item);
    EXPECT_EQ(frame->GetRightView(), shown);
}

// Typing a label's first characters selects the next shown item with that label.
TEST(ComparisonFrame, TypingALabelSelectsItsItem) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    frame->activateWindow();
    CDudadivTreeView* tree = frame->GetTreeView();
    tree->setFocus();
    QTest::keyClicks(tree, "TC");
    EXPECT_EQ(Model(*frame).GetLabel(tree->SourceIndex(tree->currentIndex())), "TC");
    EXPECT_NE(dynamic_cast<CTopicFormView*>(frame->GetRightView()), nullptr);
}

TEST(ComparisonFrame, TreeKeepsTheWidthTheUserGaveIt) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    QSplitter* splitter = frame->GetSplitter();
    const int total = splitter->sizes().at(0) + splitter->sizes().at(1);
    splitter->setSizes({300, total - 300});
    Select(*frame, "TC");
    EXPECT_EQ(splitter->sizes().at(0), 300);
    Select(*frame, "Kept");
    EXPECT_EQ(splitter->sizes().at(0), 300);
}

TEST(ComparisonFrame, ClosingFreesBothFilesOnce) {
    int destroyed = 0;
    auto* frame = new CHelpDiffFrame(guitest::CountedHelpFrom(kOldHelp, destroyed),
                                     guitest::CountedHelpFrom(kNewHelp, destroyed));
    frame->Create("closing");
    frame->show();
    Select(*frame, "TC");  // a topic view pointing into the records
    QPointer<CHelpDiffFrame> alive(frame);
    EXPECT_EQ(destroyed, 0);
    frame->close();
    guitest::FlushDeferredDeletes();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(destroyed, 2);
}

TEST(ComparisonFrame, OtherWindowsOfTheSamePairKeepWorking) {
    auto kept = MakeFrame(kOldHelp, kNewHelp);
    auto* closed = MakeFrame(kOldHelp, kNewHelp).release();
    Select(*closed, "TC");
    closed->close();
    guitest::FlushDeferredDeletes();
    Select(*kept, "TC");
    auto* view = dynamic_cast<CTopicFormView*>(kept->GetRightView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetField(IDC_TOPIC_TEXT)->toPlainText(), "oldnew text");
}

// The comparison decides the states by the bytes alone; a changed topic's
// merged texts are made when it is first selected, and kept.
TEST(ComparisonFrame, MakesAChangedTopicsMergedTextsWhenItIsSelected) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    const CTopicDiff* tc = Model(*frame).GetItem(Find(*frame, "TC")).GetTopicRecord();
    const CTopicDiff* c1 = Model(*frame).GetItem(Find(*frame, "C1")).GetTopicRecord();
    ASSERT_TRUE(tc && c1);
    EXPECT_FALSE(tc->HasScripts());
    EXPECT_FALSE(c1->HasScripts());
    Select(*frame, "TC");
    EXPECT_TRUE(tc->HasScripts());
    EXPECT_FALSE(c1->HasScripts());
    const CEditScript* made = &tc->GetScript(TOPIC_FIELD_TEXT, {});
    Select(*frame, "C1");
    Select(*frame, "TC");
    EXPECT_EQ(&tc->GetScript(TOPIC_FIELD_TEXT, {}), made);
}

// A difference after a zero byte is a difference, and a zero byte shows as
// the symbol for null in the tree and in the topic view.
TEST(ComparisonFrame, ZeroBytesCountAndShow) {
    auto frame = MakeFrame("topic same\\x00key\n  | same\\x00old\ntopic kept\n  | a\\x00b\n",
                           "topic same\\x00key\n  | same\\x00new\ntopic kept\n  | a\\x00b\n");
    EXPECT_TRUE(frame->Differs());
    EXPECT_EQ(DescribeTree(Model(*frame)), (std::vector<std::string>{
                                               " 9/13 -",
                                               "  kept 5/5 topic",
                                               "  same\u2400key 12/12 diff",
                                           }));
    Select(*frame, "kept");
    auto* view = dynamic_cast<CTopicFormView*>(frame->GetRightView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetField(IDC_TOPIC_TEXT)->toPlainText(), QString::fromUtf8("a\u2400b"));

    Select(*frame, QString::fromUtf8("same\u2400key"));
    view = dynamic_cast<CTopicFormView*>(frame->GetRightView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetField(IDC_TOPIC_TEXT)->toPlainText(), QString::fromUtf8("same\u2400oldnew"));
    EXPECT_EQ(guitest::FormatsOf(*view->GetField(IDC_TOPIC_TEXT)), "cccccdddiii");
}

// Selecting a changed topic whose diff fails shows the failure's text and
// leaves the pane blank; the topic can be selected again once the cause is gone.
TEST(ComparisonFrame, AFailingDiffIsReportedAndLeavesTheRightPaneBlank) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    std::vector<QString> reported;
    frame->SetFailureReporter([&reported](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            reported.push_back("out of memory");
        } catch (...) {
            reported.push_back("something else");
        }
    });
    Select(*frame, "TA");
    xdl_set_allocator(nullptr);  // every allocation of the engine fails
    Select(*frame, "TC");
    InstallDiffAllocator();
    EXPECT_EQ(reported, std::vector<QString>{"out of memory"});
    EXPECT_NE(dynamic_cast<CEmptyView*>(frame->GetRightView()), nullptr);

    Select(*frame, "TA");
    Select(*frame, "TC");
    auto* view = dynamic_cast<CTopicFormView*>(frame->GetRightView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetField(IDC_TOPIC_TEXT)->toPlainText(), "oldnew text");
    EXPECT_EQ(reported.size(), 1u);
}

// Without a reporter of its own the window shows the text in a box "Ошибка".
TEST(ComparisonFrame, AFailingDiffShowsAnErrorBoxByDefault) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    QString caption;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            return;  // the test then fails on the texts below
        }
        caption = box->windowTitle();
        text = box->text();
        box->accept();
    });
    xdl_set_allocator(nullptr);
    Select(*frame, "TC");
    InstallDiffAllocator();
    EXPECT_EQ(caption, QString::fromUtf8("Ошибка"));
    EXPECT_EQ(text, QString::fromUtf8(kOutOfMemoryMessage));
    EXPECT_NE(dynamic_cast<CEmptyView*>(frame->GetRightView()), nullptr);
}

// Whatever the window meets, its box words it as every other place does:
// memory running out in the user's words, not the exception's name.
TEST(ComparisonFrame, ItsBoxWordsEveryFailureAsTheProgramDoes) {
    const struct {
        std::exception_ptr failure;
        const char* text;
    } cases[] = {
        {std::make_exception_ptr(std::bad_alloc()),
         "Недостаточно памяти для сравнения этих файлов"},
        {std::make_exception_ptr("error: diff failed"), "error: diff failed"},
        {std::make_exception_ptr(42), "Не удалось сравнить файлы"},
    };
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    for (const auto& c : cases) {
        QString text;
        QTimer::singleShot(0, [&text] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text = box->text();
                box->accept();
            }
        });
        frame->ReportFailure(c.failure);
        EXPECT_EQ(text.toStdString(), c.text);
    }
}

}  // namespace
