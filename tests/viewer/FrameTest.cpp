#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QTextEdit>

#include "GuiTestSupport.h"
#include "viewer/DiffTreeItem.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/EmptyView.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/StateImages.h"
#include "viewer/TopicFormView.h"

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

CDiffTreeItem* Root(const CHelpDiffFrame& frame) {
    return static_cast<CDiffTreeItem*>(frame.GetTreeView()->topLevelItem(0));
}

QTreeWidgetItem* Find(QTreeWidgetItem* item, const QString& label) {
    if (item->text(0) == label) {
        return item;
    }
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem* found = Find(item->child(i), label)) {
            return found;
        }
    }
    return nullptr;
}

void Select(CHelpDiffFrame& frame, const QString& label) {
    QTreeWidgetItem* item = Find(Root(frame), label);
    ASSERT_NE(item, nullptr) << label.toStdString();
    frame.GetTreeView()->setCurrentItem(item);
}

TEST(ComparisonTree, ShowsEveryStateWithItsImagesDataAndOrder) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    ASSERT_EQ(frame->GetTreeView()->topLevelItemCount(), 1);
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
    EXPECT_EQ(DescribeTree(*Root(*frame)), expected);
}

TEST(ComparisonTree, OnlyTheRootIsExpanded) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    CDiffTreeItem* root = Root(*frame);
    EXPECT_TRUE(root->isExpanded());
    std::vector<QTreeWidgetItem*> pending;
    for (int i = 0; i < root->childCount(); ++i) {
        pending.push_back(root->child(i));
    }
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        EXPECT_FALSE(item->isExpanded()) << item->text(0).toStdString();
        for (int i = 0; i < item->childCount(); ++i) {
            pending.push_back(item->child(i));
        }
    }
}

TEST(ComparisonTree, ItemDataPointIntoTheRightFile) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    const auto datum = [&](const char* label) {
        return static_cast<CDiffTreeItem*>(Find(Root(*frame), label))->GetDatum();
    };
    // Removed topics are the old file's, kept and added ones the new file's.
    EXPECT_EQ(std::string(datum("TR").GetTopic()->title.GetData()), "TR removed topic");
    EXPECT_EQ(std::string(datum("TA").GetTopic()->title.GetData()), "TA added");
    const CTopicDiff* changed = datum("TC").GetTopicDiff();
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(std::string(changed->m_element->text.GetData()), "old text");
}

TEST(ComparisonTree, IconsShowTheImageAndTheSelectedImage) {
    auto frame = MakeFrame(kOldHelp, kNewHelp);
    const CDudadivTreeView& tree = *frame->GetTreeView();
    ASSERT_TRUE(tree.HasImageList());
    const QIcon icon = Root(*frame)->icon(0);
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
    EXPECT_EQ(DescribeTree(*Root(*frame)).front(), "Other root name 2/6 -");
    for (const std::string& line : DescribeTree(*Root(*frame))) {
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
    EXPECT_EQ(DescribeTree(*Root(*frame)), (std::vector<std::string>{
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
    EXPECT_EQ(splitter->geometry(), frame->rect());
    EXPECT_EQ(splitter->sizes().at(0), CHelpDiffFrame::kInitialTreeWidth);
    EXPECT_NE(dynamic_cast<CDudadivTreeView*>(splitter->widget(0)), nullptr);
    EXPECT_NE(dynamic_cast<CEmptyView*>(frame->GetRightView()), nullptr);
    EXPECT_EQ(frame->GetTreeView()->m_pFrame, frame.get());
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
    QTreeWidgetItem* item = tree->currentItem();
    QWidget* shown = frame->GetRightView();

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->visualItemRect(item).center());

    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(tree->currentItem(), item);
    EXPECT_EQ(frame->GetRightView(), shown);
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

}  // namespace
