// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window with the moves shown: the toggle, the pictures and
// words of moved items, the way from one end of a move to the other, and the
// topic view of a moved topic.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "GuiTestSupport.h"
#include "textdiff/CharDiff.h"
#include "viewer/DiffStatusBar.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/FrameTools.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/MoveToggle.h"
#include "viewer/StateImages.h"
#include "viewer/TopicFormView.h"
#include "viewer/TreeSearchBar.h"
#include "xdiff/xdiff.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using guitest::DescribeTree;
using guitest::HelpFrom;

// A reorganised file: a folder renamed in place (one topic in it edited, one
// moved out of it, renamed and into a new folder), a topic moved into a new
// folder unchanged.
const char* const kOldHelp = R"(root Help
folder Files
  topic Open How to open
    | Choose File, Open.
  topic Save How to save
    | Press Ctrl+S.
  topic Print Printing on paper
    | Choose File, Print and pick a printer.
folder Settings
  topic Font Choosing a font
    | Tools, Font.
topic Licence
  | A free licence.
topic Contacts
  | Write to us.
)";

// Against the old text, Files with Open and Save becomes Documents, Print becomes Printer under
// the new Settings/Printing, and Contacts goes under the new About. Save is the one topic whose
// body changes; Print changes in its title only. Settings/Font and Licence stay as they were, so
// that the tests have items that neither moved nor changed.
const char* const kNewHelp = R"(root Help
folder Documents
  topic Open How to open
    | Choose File, Open.
  topic Save How to save
    | Press Ctrl+S or File, Save.
folder Settings
  topic Font Choosing a font
    | Tools, Font.
  folder Printing
    topic Printer Printing on paper
      | Choose File, Print and pick a printer.
topic Licence
  | A free licence.
folder About
  topic Contacts
    | Write to us.
)";

// Without the moves, Files and Documents are two separate folders, so Open and Save stand under
// both, once as old and once as new topics. Print and Printer, and the two Contacts, are likewise
// listed with no link between them. The vectors are compared element by element, so the order of
// the rows counts as well.
const std::vector<std::string> kPlainTree = {
    "Help 9/13 -",
    "  Files 14/18 -",
    "    Open 16/16 topic",
    "    Save 16/16 topic",
    "    Print 16/16 topic",
    "  Documents 15/19 -",
    "    Open 17/17 topic",
    "    Save 17/17 topic",
    "  About 15/19 -",
    "    Contacts 17/17 topic",
    "  Settings 9/13 -",
    "    Printing 15/19 -",
    "      Printer 17/17 topic",
    "    Font 5/5 topic",
    "  Contacts 16/16 topic",
    "  Licence 5/5 topic",
};

// Two rows fewer than the plain tree, 14 against 16: the three topics below Files go, and
// Documents gains Print, the old end of a move out of the folder. Open and Save now appear once
// each, because the old and the new folder are compared with one another; hence Save is a "diff"
// here. Printer and both Contacts keep their rows and get other pictures.
const std::vector<std::string> kMovesTree = {
    "Help 9/13 -",
    "  Files 21/21 -",      // moved away: nothing below
    "  Documents 20/20 -",  // moved here: the comparison of both folders
    "    Print 23/23 topic",
    "    Open 5/5 topic",
    "    Save 12/12 diff",
    "  About 15/19 -",
    "    Contacts 22/22 topic",
    "  Settings 9/13 -",
    "    Printing 15/19 -",
    "      Printer 22/22 topic",
    "    Font 5/5 topic",
    "  Contacts 23/23 topic",
    "  Licence 5/5 topic",
};

// Each test gets a fresh window over the two help texts above, with the moves off. The toggle
// keeps its state in QSettings, which outlives a window, so the key is cleared before and after
// each test.
class MovesView : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before Open(): a window reads the stored choice when it is created, and a
        // leftover "on" would start a search at once.
        QSettings().remove(QString::fromUtf8(CMoveToggle::kSettingKey));
        m_frame = Open();
    }
    // The windows of the other tests open without the moves.
    void TearDown() override {
        // The window goes first, so that the key is removed when no window of this test is left to
        // use it.
        m_frame.reset();
        QSettings().remove(QString::fromUtf8(CMoveToggle::kSettingKey));
    }

    // The default texts suit most tests; others can be passed in to get a search that takes
    // longer. The window is shown and activated because the tests send it keys and clicks and ask
    // for visible rectangles.
    static std::unique_ptr<CHelpDiffFrame> Open(const std::string& oldHelp = kOldHelp,
                                                const std::string& newHelp = kNewHelp) {
        auto frame = std::make_unique<CHelpDiffFrame>(HelpFrom(oldHelp), HelpFrom(newHelp));
        frame->Create("moves");
        frame->resize(CHelpDiffFrame::kFrameWidth, 500);
        frame->show();
        frame->activateWindow();
        return frame;
    }

    // These go through m_frame at every call, so they follow a test that replaces the window. A
    // reference taken from them must not be kept across m_frame.reset().
    CDudadivTreeView& Tree() const { return *m_frame->GetTreeView(); }
    const CDiffTreeModel& Model() const { return *Tree().GetDiffModel(); }
    CMoveToggle& Toggle() const { return *m_frame->GetMoveToggle(); }

    // Turning the moves on starts a search that may still be running when SetShowMoves() returns,
    // so this waits up to 10 seconds for its end. A search that failed has ended too, which is why
    // the resulting state is checked separately. A failed ASSERT here leaves only this helper, not
    // the test that called it.
    void ShowMoves(bool show) {
        Toggle().SetShowMoves(show);
        ASSERT_TRUE(guitest::WaitUntil([&] { return !Toggle().IsSearching(); }, 10000));
        ASSERT_EQ(Toggle().IsShowingMoves(), show);
    }

    // The item at a path of labels below the root.
    QModelIndex At(const std::vector<QString>& labels) const {
        // Gives an index of the source model. The tree view shows a filtered model on top of it,
        // so such an index must pass through ViewIndex() before the view can use it; for an item
        // hidden by a filter the result of that is invalid.
        return guitest::IndexAtPath(Model(), labels);
    }

    void Select(const std::vector<QString>& labels) {
        const QModelIndex index = At(labels);
        ASSERT_TRUE(index.isValid());
        Tree().setCurrentIndex(Tree().ViewIndex(index));
    }

    // The way back: the view's current index is mapped to the source model before its labels are
    // collected, so the path compares directly with the ones given to Select().
    std::vector<QString> CurrentPath() const {
        return guitest::PathOf(Model(), Tree().SourceIndex(Tree().currentIndex()));
    }

    // Null when the right pane holds another kind of view, as it does for a folder that moved
    // away. Ask again after each selection rather than keep the pointer, since the pane follows
    // the selected item.
    CTopicFormView* Form() const { return qobject_cast<CTopicFormView*>(m_frame->GetRightView()); }

    // Sole owner of the window. Tests reset it themselves to see what closing does, and TearDown
    // copes with an empty pointer.
    std::unique_ptr<CHelpDiffFrame> m_frame;
};

TEST_F(MovesView, OffByDefaultOnTheToolbarAndInTheContextMenu) {
    EXPECT_FALSE(Toggle().GetAction()->isChecked());
    EXPECT_FALSE(Toggle().IsShowingMoves());
    EXPECT_EQ(Toggle().GetAction()->text(), QString::fromUtf8("Искать перемещения"));
    EXPECT_TRUE(Tree().actions().contains(Toggle().GetAction()));
    EXPECT_EQ(Tree().contextMenuPolicy(), Qt::ActionsContextMenu);
    QToolBar* toolBar = m_frame->GetTools()->GetToolBar();
    ASSERT_TRUE(toolBar->actions().contains(Toggle().GetAction()));
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(Toggle().GetAction()));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), QString::fromUtf8("Искать перемещения"));
    // The picture of a moved-here folder, without words, so that it fits.
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Compared as images, pixel by pixel, because QPixmap has no comparison of its own.
    EXPECT_EQ(Toggle().GetAction()->icon().pixmap(kStateImageSize).toImage(),
              Tree().GetImage(IMAGE_MOVED_HERE_FOLDER).toImage());
    EXPECT_EQ(Toggle().GetAction()->toolTip(), QString::fromUtf8("Искать перемещения (Ctrl+M)"));
    EXPECT_EQ(DescribeTree(Model()), kPlainTree);
    // The place's label is in the status bar, hidden while nothing moved is selected.
    EXPECT_EQ(Toggle().GetPlaceLabel()->parentWidget(), m_frame->GetTools()->GetStatusBar());
    EXPECT_FALSE(Toggle().GetPlaceLabel()->isVisible());
}

TEST_F(MovesView, CtrlMTogglesWhereverTheWindowHasTheKeyboard) {
    // Shortcuts reach a window only while it is the active one, so the key is sent after the
    // activation has been confirmed.
    QApplication::setActiveWindow(m_frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    Tree().setFocus();
    QTest::keyClick(&Tree(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(guitest::WaitUntil([&] { return Toggle().IsShowingMoves(); }, 10000));
    EXPECT_EQ(DescribeTree(Model()), kMovesTree);
    // From the topic view as well.
    Select({"Licence"});
    ASSERT_NE(Form(), nullptr);
    // A text field handles keys itself, so this shows that Ctrl+M gets to the toggle even with the
    // focus in one.
    Form()->GetField(IDC_TOPIC_TEXT)->setFocus();
    QTest::keyClick(Form()->GetField(IDC_TOPIC_TEXT), Qt::Key_M, Qt::ControlModifier);
    // No waiting here, unlike when turning on: hiding the moves needs no search and has taken
    // effect when the key event returns.
    EXPECT_FALSE(Toggle().IsShowingMoves());
    EXPECT_EQ(DescribeTree(Model()), kPlainTree);
}

TEST_F(MovesView, TheToggleLaysTheTreeOutWithMovesAndBack) {
    ShowMoves(true);
    EXPECT_EQ(DescribeTree(Model()), kMovesTree);
    ShowMoves(false);
    EXPECT_EQ(DescribeTree(Model()), kPlainTree);
    // The second time the moves found before are shown at once.
    Toggle().GetAction()->trigger();
    // Checked straight after the trigger, with no wait: hiding the moves keeps the result of the
    // search, and only a first request has to compute it.
    EXPECT_FALSE(Toggle().IsSearching());
    EXPECT_TRUE(Toggle().IsShowingMoves());
    EXPECT_EQ(DescribeTree(Model()), kMovesTree);
}

TEST_F(MovesView, MovedItemsShowTheirOwnPicturesAndNameTheOtherPlace) {
    ShowMoves(true);
    struct Case {
        std::vector<QString> path;
        int image;
        const char* tip;
    };
    // The wording depends on three things. A folder renamed in place gives just the other name,
    // while a moved topic gives the whole path from the root. The direction tells the old end from
    // the new one. A topic that also changed gets an extra clause at both ends: Print to Printer
    // has it because the title differs, Contacts does not.
    const Case cases[] = {
        {{"Files"}, IMAGE_MOVED_AWAY_FOLDER, "Папка переименована, новое имя: Documents"},
        {{"Documents"}, IMAGE_MOVED_HERE_FOLDER, "Папка переименована, прежнее имя: Files"},
        {{"Documents", "Print"},
         IMAGE_MOVED_AWAY_TOPIC,
         "Тема перемещена в: Settings/Printing/Printer; тема изменена"},
        {{"Settings", "Printing", "Printer"},
         IMAGE_MOVED_HERE_TOPIC,
         "Тема перемещена сюда из: Files/Print; тема изменена"},
        {{"About", "Contacts"}, IMAGE_MOVED_HERE_TOPIC, "Тема перемещена сюда из: Contacts"},
        {{"Contacts"}, IMAGE_MOVED_AWAY_TOPIC, "Тема перемещена в: About/Contacts"},
    };
    const QSize size(kStateImageSize, kStateImageSize);
    for (const Case& c : cases) {
        const QModelIndex index = At(c.path);
        ASSERT_TRUE(index.isValid()) << c.tip;
        const QIcon icon = qvariant_cast<QIcon>(Model().data(index, Qt::DecorationRole));
        EXPECT_EQ(icon.pixmap(size, QIcon::Normal).toImage(), Tree().GetImage(c.image).toImage())
            << c.tip;
        // Qt derives a tinted picture for the selected state when an icon has none of its own.
        // Equality here proves that the plain picture is supplied for that state too.
        EXPECT_EQ(icon.pixmap(size, QIcon::Selected).toImage(), Tree().GetImage(c.image).toImage())
            << c.tip;
        // The tooltip ends with the other place, the description starts with it.
        EXPECT_EQ(Model().data(index, Qt::ToolTipRole).toString().split('\n').last(),
                  QString::fromUtf8(c.tip));
        // The "; " shows that the usual description still follows the other place instead of being
        // replaced by it.
        EXPECT_TRUE(Model()
                        .data(index, Qt::AccessibleDescriptionRole)
                        .toString()
                        .startsWith(QString::fromUtf8(c.tip) + "; "))
            << c.tip;

        // The label in the status bar follows the current item, so the selection alone has to make
        // it appear with the same words as the tooltip.
        Tree().setCurrentIndex(Tree().ViewIndex(index));
        EXPECT_TRUE(Toggle().GetPlaceLabel()->isVisible()) << c.tip;
        EXPECT_EQ(Toggle().GetPlaceLabel()->text(), QString::fromUtf8(c.tip));
    }
    Select({"Licence"});
    EXPECT_FALSE(Toggle().GetPlaceLabel()->isVisible());
    EXPECT_FALSE(Model()
                     .data(At({"Licence"}), Qt::ToolTipRole)
                     .toString()
                     .startsWith(QString::fromUtf8("Тема перемещена")));
}

TEST_F(MovesView, TheNewPicturesAreDistinctFromEveryOther) {
    // Relies on the moved pictures having consecutive numbers, with the moved-here folder first
    // and the moved-away topic last. A picture added outside that range would not be covered by
    // this loop. The inner loop runs over the whole set, so the moved pictures are also compared
    // with each other.
    for (int moved = IMAGE_MOVED_HERE_FOLDER; moved <= IMAGE_MOVED_AWAY_TOPIC; ++moved) {
        for (int other = 0; other < kStateImageCount; ++other) {
            if (other != moved) {
                EXPECT_NE(Tree().GetImage(moved).toImage(), Tree().GetImage(other).toImage())
                    << moved << " and " << other;
            }
        }
    }
}

TEST_F(MovesView, EnterAndDoubleClickSelectTheOtherEnd) {
    ShowMoves(true);
    struct Case {
        std::vector<QString> from;
        std::vector<QString> to;
    };
    // Each move is listed in both directions, so a jump that worked only from the old end to the
    // new one would fail.
    const Case cases[] = {
        {{"Documents", "Print"}, {"Settings", "Printing", "Printer"}},
        {{"Settings", "Printing", "Printer"}, {"Documents", "Print"}},
        {{"Contacts"}, {"About", "Contacts"}},
        {{"About", "Contacts"}, {"Contacts"}},
        {{"Files"}, {"Documents"}},
        {{"Documents"}, {"Files"}},
    };
    Tree().setFocus();
    for (const bool byKey : {true, false}) {
        for (const Case& c : cases) {
            // Collapsed again, so that the jump has to open the way.
            Tree().collapseAll();
            // The root is a row of the tree as well, and collapseAll() has closed it.
            Tree().expand(Tree().ViewIndex(Model().GetRootIndex()));
            // Opens the folders above the start, but not the start itself. For
            // Settings/Printing/Printer, depth 1 opens Settings and depth 2 opens
            // Settings/Printing; for Contacts the loop does not run.
            for (std::size_t depth = 1; depth < c.from.size(); ++depth) {
                Tree().expand(Tree().ViewIndex(
                    At(std::vector<QString>(c.from.begin(), c.from.begin() + depth))));
            }
            Select(c.from);
            if (byKey) {
                QTest::keyClick(&Tree(), Qt::Key_Return);
            } else {
                // The click needs the row's place on the screen. A row inside a closed folder has
                // an empty rectangle, so the check stops the test before it clicks at a
                // meaningless point.
                const QRect rect = Tree().visualRect(Tree().currentIndex());
                ASSERT_TRUE(rect.isValid());
                // A double click is a click and then a press that the window
                // system tells as the second of two.
                QTest::mouseClick(Tree().viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
                QTest::mouseDClick(Tree().viewport(), Qt::LeftButton, Qt::NoModifier,
                                   rect.center());
            }
            EXPECT_EQ(CurrentPath(), c.to) << c.from.back().toStdString();
            const QModelIndex current = Tree().currentIndex();
            // Selecting an item is not enough for the user to see it: all folders above it must be
            // open, and its row must lie at least partly within the viewport.
            for (QModelIndex up = current.parent(); up.isValid(); up = up.parent()) {
                EXPECT_TRUE(Tree().isExpanded(up));
            }
            EXPECT_TRUE(Tree().viewport()->rect().intersects(Tree().visualRect(current)));
        }
    }
}

TEST_F(MovesView, EnterOnAnItemThatDidNotMoveChangesNothing) {
    ShowMoves(true);
    Tree().setFocus();
    Select({"Licence"});
    QTest::keyClick(&Tree(), Qt::Key_Return);
    EXPECT_EQ(CurrentPath(), std::vector<QString>{"Licence"});
    // Without the moves a removed topic has no other end.
    ShowMoves(false);
    Select({"Contacts"});
    QTest::keyClick(&Tree(), Qt::Key_Return);
    EXPECT_EQ(CurrentPath(), std::vector<QString>{"Contacts"});
}

TEST_F(MovesView, AMovedAndEditedTopicShowsTheThreeModes) {
    ShowMoves(true);
    // Both ends must show the same comparison of old and new text, whichever of them is selected.
    for (const std::vector<QString>& end : {std::vector<QString>{"Settings", "Printing", "Printer"},
                                            std::vector<QString>{"Documents", "Print"}}) {
        Select(end);
        CTopicFormView* form = Form();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->GetModeButton(IDC_MODE_MERGE)->isEnabled());
        // In the second round this also shows that a new selection starts in the merged mode,
        // since the first round ended in the new-text mode.
        EXPECT_EQ(form->GetMode(), IDC_MODE_MERGE);
        QTextEdit& title = *form->GetField(IDC_TOPIC_TITLE);
        EXPECT_EQ(guitest::TextOf(title), "Printer Printing on paper");
        // One letter per character, c for common and i for inserted. "Print" gives five c, the
        // added "er" two i, and " Printing on paper" 18 c, together the 25 characters of the new
        // title.
        EXPECT_EQ(guitest::FormatsOf(title), "cccccii" + std::string(18, 'c'));

        form->GetModeButton(IDC_MODE_OLD_TEXT)->click();
        EXPECT_EQ(guitest::TextOf(title), "Print Printing on paper");
        // The old title alone has 5 + 18 = 23 characters, all unmarked: a single side shown by
        // itself carries no marks.
        EXPECT_EQ(guitest::FormatsOf(title), std::string(23, 'c'));
        form->GetModeButton(IDC_MODE_NEW_TEXT)->click();
        EXPECT_EQ(guitest::TextOf(title), "Printer Printing on paper");
        EXPECT_EQ(guitest::TextOf(*form->GetField(IDC_TOPIC_TEXT)),
                  "Choose File, Print and pick a printer.");
    }
}

TEST_F(MovesView, AMovedTopicWithTheSameTextShowsPlain) {
    ShowMoves(true);
    for (const std::vector<QString>& end :
         {std::vector<QString>{"About", "Contacts"}, std::vector<QString>{"Contacts"}}) {
        Select(end);
        CTopicFormView* form = Form();
        ASSERT_NE(form, nullptr);
        // With equal texts there is nothing to merge, so the move alone does not enable this mode.
        // Printer in the test above differs from its old end and does enable it.
        EXPECT_FALSE(form->GetModeButton(IDC_MODE_MERGE)->isEnabled());
        EXPECT_EQ(guitest::TextOf(*form->GetField(IDC_TOPIC_TITLE)), "Contacts");
        EXPECT_EQ(guitest::TextOf(*form->GetField(IDC_TOPIC_TEXT)), "Write to us.");
    }
}

TEST_F(MovesView, TheSelectionAndTheOpenedFoldersStayWhereTheyStillShow) {
    // Opened from the outside in. Both folders exist with and without the moves, so they and the
    // selection below them can survive the new layout.
    Tree().expand(Tree().ViewIndex(At({"Settings"})));
    Tree().expand(Tree().ViewIndex(At({"Settings", "Printing"})));
    Select({"Settings", "Printing", "Printer"});
    ShowMoves(true);
    EXPECT_EQ(CurrentPath(), (std::vector<QString>{"Settings", "Printing", "Printer"}));
    EXPECT_TRUE(Tree().isExpanded(Tree().ViewIndex(At({"Settings", "Printing"}))));
    // The topic view shows the move now.
    ASSERT_NE(Form(), nullptr);
    // Before, Printer was a new topic with nothing to compare. The selection has not changed, so
    // the view must have been refreshed by the new layout itself.
    EXPECT_TRUE(Form()->GetModeButton(IDC_MODE_MERGE)->isEnabled());

    // Inside a folder that moved away: its nearest shown folder is selected.
    ShowMoves(false);
    Tree().expand(Tree().ViewIndex(At({"Files"})));
    // Files/Open has a row only in the plain tree; with the moves Files has no children, and the
    // topic is listed under Documents. The selection climbs to Files and does not follow the topic
    // to its new folder.
    Select({"Files", "Open"});
    ShowMoves(true);
    EXPECT_EQ(CurrentPath(), std::vector<QString>{"Files"});
    // The std::string on the right makes this a comparison of characters; two C strings would be
    // compared by address.
    EXPECT_EQ(m_frame->GetRightView()->metaObject()->className(), std::string("CEmptyView"));
}

TEST_F(MovesView, TheFiltersOfTheWindowKeepWorkingOnTheMoves) {
    m_frame->GetTools()->SetOnlyDifferences(true);
    ShowMoves(true);
    // Unchanged items hidden; both ends of every move shown, and the way between them.
    EXPECT_FALSE(Tree().ViewIndex(At({"Licence"})).isValid());
    Select({"Contacts"});
    QTest::keyClick(&Tree(), Qt::Key_Return);
    EXPECT_EQ(CurrentPath(), (std::vector<QString>{"About", "Contacts"}));

    // A search keeps its matches while the moves come and go.
    m_frame->GetTools()->SetOnlyDifferences(false);
    m_frame->GetTools()->OpenSearch();
    m_frame->GetTools()->GetSearchBar()->GetField()->setText("Contacts");
    m_frame->GetTools()->RunSearch();
    // The moves are on at this point, so the first round takes them away and the second brings
    // them back, each time with the search in force. Licence does not match and has to stay hidden
    // in both layouts.
    for (const bool show : {false, true}) {
        ShowMoves(show);
        EXPECT_TRUE(Tree().ViewIndex(At({"Contacts"})).isValid()) << show;
        EXPECT_TRUE(Tree().ViewIndex(At({"About", "Contacts"})).isValid()) << show;
        EXPECT_FALSE(Tree().ViewIndex(At({"Licence"})).isValid()) << show;
    }
}

TEST_F(MovesView, TheChoiceIsKeptForTheNextWindow) {
    ShowMoves(true);
    EXPECT_TRUE(QSettings().value(QString::fromUtf8(CMoveToggle::kSettingKey)).toBool());
    // Reset before Open(), because a plain assignment would create the new window while the old
    // one was still there.
    m_frame.reset();
    m_frame = Open();
    // The action is checked as soon as the window opens, whereas the moves appear only once the
    // search started by the stored choice has ended; hence the wait on the next line.
    EXPECT_TRUE(Toggle().GetAction()->isChecked());
    ASSERT_TRUE(guitest::WaitUntil([&] { return Toggle().IsShowingMoves(); }, 10000));
    EXPECT_EQ(DescribeTree(Model()), kMovesTree);

    // The stored "off" has to replace the earlier "on", and the window opened next shows the plain
    // tree with no search to wait for.
    ShowMoves(false);
    m_frame.reset();
    m_frame = Open();
    EXPECT_FALSE(Toggle().GetAction()->isChecked());
    EXPECT_EQ(DescribeTree(Model()), kPlainTree);
}

TEST_F(MovesView, AFailingSearchIsReportedAndLeavesTheTreeAsItWas) {
    std::vector<std::string> reported;
    // An exception_ptr does not tell its type; rethrowing it is the way to sort it. The text
    // pushed for each kind lets one comparison below check both the kind and the number of
    // reports.
    m_frame->SetFailureReporter([&reported](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            reported.push_back("out of memory");
        } catch (...) {
            reported.push_back("something else");
        }
    });
    // The edited topic that moved needs a diff, which then runs out of memory.
    xdl_set_allocator(nullptr);
    // Called directly, since ShowMoves() would insist on the moves being shown at the end, and
    // here they must not be.
    Toggle().SetShowMoves(true);
    const bool ended = guitest::WaitUntil([&] { return !Toggle().IsSearching(); }, 10000);
    // Put back before any ASSERT can leave the test. Otherwise a timeout would let the later tests
    // run without an allocator for the diff.
    InstallDiffAllocator();
    ASSERT_TRUE(ended);
    EXPECT_EQ(reported, std::vector<std::string>{"out of memory"});
    EXPECT_FALSE(Toggle().GetAction()->isChecked());
    EXPECT_FALSE(Toggle().IsShowingMoves());
    EXPECT_EQ(Toggle().GetMoves(), nullptr);
    EXPECT_NE(m_frame->cursor().shape(), Qt::BusyCursor);
    EXPECT_FALSE(Toggle().GetPlaceLabel()->isVisible());
    // A choice that could not be carried out is not stored, so the next window does not open into
    // the same failure.
    EXPECT_FALSE(QSettings().value(QString::fromUtf8(CMoveToggle::kSettingKey)).toBool());
    EXPECT_EQ(DescribeTree(Model()), kPlainTree);

    // Asked again, the search runs anew.
    ShowMoves(true);
    EXPECT_EQ(DescribeTree(Model()), kMovesTree);
    // Still the one report from before: the second search succeeded and reported nothing.
    EXPECT_EQ(reported.size(), 1u);
}

// Topics of one long line of words: every old one removed, as many unrelated
// new ones added, all of a size, so that each pair is diffed (seconds of work).
std::string LongTopics(const char* title, unsigned seed) {
    // Each topic has 1200 words of two letters and a space, 3600 characters, and 32 old against 32
    // new topics make 1024 possible pairs.
    std::string description = "root Root\n";
    unsigned state = seed;
    for (int topic = 0; topic < 32; ++topic) {
        description += "topic " + std::string(title) + std::to_string(topic) + "\n  | ";
        for (int word = 0; word < 1200; ++word) {
            // A linear congruential generator: unsigned arithmetic wraps by definition, so a seed
            // gives the same text in every run. Seed 1 gives 1103527590; shifted by 16 that is
            // 16838, modulo 26 is 16, "q", and shifted by 8 it is 4310654, modulo 5 is 4, "u", so
            // the first word is "qu". The state runs on from topic to topic, which makes their
            // texts differ.
            state = state * 1103515245u + 12345u;
            description += "abcdefghijklmnopqrstuvwxyz"[(state >> 16) % 26];
            description += "aeiou"[(state >> 8) % 5];
            description += ' ';
        }
        description += "\n";
    }
    return description;
}

TEST_F(MovesView, HidingTheMovesWhileTheSearchRunsStopsIt) {
    // Replaces the window from SetUp. The different seeds keep old and new texts unrelated, and
    // the long search leaves time to stop it midway.
    m_frame = Open(LongTopics("Old", 1), LongTopics("New", 2));
    // Not ShowMoves(), which would wait for the very search that is to be interrupted.
    Toggle().SetShowMoves(true);
    ASSERT_TRUE(Toggle().IsSearching());
    Toggle().SetShowMoves(false);
    EXPECT_FALSE(Toggle().IsSearching());     // at once: nothing waits for the search to see it
    EXPECT_EQ(Toggle().GetMoves(), nullptr);  // stopped: nothing kept
    EXPECT_FALSE(Toggle().IsShowingMoves());
    EXPECT_NE(m_frame->cursor().shape(), Qt::BusyCursor);
    EXPECT_FALSE(Toggle().GetPlaceLabel()->isVisible());

    // Asked for again before a stopped search has ended, it starts anew.
    Toggle().SetShowMoves(true);
    Toggle().SetShowMoves(false);
    Toggle().SetShowMoves(true);
    EXPECT_TRUE(Toggle().IsSearching());
    m_frame.reset();  // stops the search, which ends on its own
}

TEST_F(MovesView, ClosingTheWindowWhileTheSearchRunsLeavesItToEndOnItsOwn) {
    // The small default texts are enough here: the search counts as running when the call returns,
    // and nothing below waits for it.
    Toggle().SetShowMoves(true);
    EXPECT_TRUE(Toggle().IsSearching());
    EXPECT_EQ(m_frame->cursor().shape(), Qt::BusyCursor);
    // While a search runs, the label that otherwise names the other end of a move tells of the
    // search instead.
    EXPECT_EQ(Toggle().GetPlaceLabel()->text(), QString::fromUtf8("Поиск перемещений…"));
    m_frame.reset();  // must neither crash nor leak; the sanitizer build tells
    SUCCEED();
}

}  // namespace
