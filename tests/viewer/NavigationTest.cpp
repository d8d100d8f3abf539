// SPDX-License-Identifier: GPL-3.0-or-later
// The tools of the comparison window around its tree: stepping from change to
// change, only the differences, expanding the changes, the counts, the find
// field and the tree's menu, driven through their keys on a shown window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "GuiTestSupport.h"
#include "compare/DiffCounts.h"
#include "loading/HelpLoading.h"
#include "session/ChangeNavigator.h"
#include "tests/support/EveryStateHelp.h"
#include "tools/zhpgen/HelpGenerator.h"
#include "viewer/DiffFilterProxy.h"
#include "viewer/DiffStatusBar.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/FrameTools.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/MoveToggle.h"
#include "viewer/TopicFormView.h"
#include "viewer/TreeSearchBar.h"
#include "viewer/WordsToggle.h"

namespace {

using guitest::HelpFrom;

// Each test builds a comparison window from two helps, drives it through keys or actions, and
// compares labels, the selection and status texts with expected values. Window owns the shown
// frame for one test and hands out its tree, tools and status bar; the free functions turn what
// the tree shows, or the stops of the navigator, into plain lists that can be compared. Keys go to
// the widget with the focus, so the window has to be active and the right widget focused before a
// key is sent. Some tests also read and write the clipboard and the stored settings, which outlive
// a window, so they clear them where an earlier value could mislead.
const char* const kOldHelp = kEveryStateOld;
const char* const kNewHelp = kEveryStateNew;

// Holds one shown frame, destroyed with this object. The methods are const although they select,
// type and click: the constness of the owning pointer does not reach the frame behind it, so tests
// can declare their window const and still drive it. The accessors dereference what the frame
// returns without a check, so they need a frame that has been created.
class Window {
public:
    // Takes over both helps. The frame is created before it is sized and shown, and the wait comes
    // before the focus is set, because Key sends to the application's focus widget and there is
    // none while no window is active. The height of 500 also matters to the test that expects a
    // long text to scroll.
    Window(std::unique_ptr<IOLib::Help> oldHelp, std::unique_ptr<IOLib::Help> newHelp)
        : m_frame(std::make_unique<CHelpDiffFrame>(std::move(oldHelp), std::move(newHelp))) {
        m_frame->Create("navigation");
        m_frame->resize(CHelpDiffFrame::kFrameWidth, 500);
        m_frame->show();
        m_frame->activateWindow();
        // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor. A window that fails to become active is therefore reported, and the test
        // runs on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        Tree().setFocus();
    }
    // Parses both descriptions and delegates, so windows from text and windows from loaded or
    // generated helps are set up the same way.
    Window(const std::string& oldDesc, const std::string& newDesc)
        : Window(HelpFrom(oldDesc), HelpFrom(newDesc)) {}

    CHelpDiffFrame& Frame() const { return *m_frame; }
    CDudadivTreeView& Tree() const { return *m_frame->GetTreeView(); }
    CFrameTools& Tools() const { return *m_frame->GetTools(); }
    const CDiffTreeModel& Model() const { return *Tree().GetDiffModel(); }
    CDiffStatusBar& Status() const { return *Tools().GetStatusBar(); }
    // Null when the right view is of another kind than the topic view, so callers that dereference
    // it select a topic first.
    CTopicFormView* Form() const { return qobject_cast<CTopicFormView*>(m_frame->GetRightView()); }

    // The source index of the first item with this label.
    QModelIndex Find(const char* label) const {
        // Searches the comparison's own model, not the filter over it, so an item is found even
        // while it is filtered out. The result has to go through ViewIndex before the view can use
        // it. A label that is not found fails the test but still returns the invalid index.
        const QModelIndex index = guitest::FindLabel(Model(), QString::fromUtf8(label));
        EXPECT_TRUE(index.isValid()) << label;
        return index;
    }
    // Maps the source index to the view's index first: the view works on the filter's model, and
    // an index of another model would mean nothing to it.
    void Select(const char* label) const { Tree().setCurrentIndex(Tree().ViewIndex(Find(label))); }
    QString Current() const { return Tree().currentIndex().data().toString(); }
    // The selected characters of the topic view's text or title, if any.
    QString SelectedText() const { return guitest::SelectedPlace(Form()); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        // Sent to whatever has the focus, as a real key would be, not to the tree directly. After
        // a click or a search the focus may lie elsewhere, which is why some tests return it to
        // the tree before the next key.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    // Where a step landed: the selected item's label and a selected place.
    std::string Step(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        // Gives "TA" where no place is selected and "TC [34]" where one is. A replaced part shows
        // its old and new characters together: "old" changed to "new" reads "C1 [oldnew]".
        return guitest::StepWith(*m_frame, key, modifiers);
    }

private:
    std::unique_ptr<CHelpDiffFrame> m_frame;
};

// Types text into a field key by key, Cyrillic too (QTest knows only ASCII keys).
void Type(QWidget* field, const QString& text) {
    // The events go straight to the field, so it needs no focus here. The key code is unknown and
    // the character travels as the event's text, which is what a line edit inserts. One event
    // carries one UTF-16 unit, enough for Cyrillic.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

// The labels the view shows, every row of the filter (expanded or not), indented.
void DescribeShown(const QAbstractItemModel& model, const QModelIndex& parent, int depth,
                   std::vector<std::string>& lines) {
    // The row's own line is added before those of its children, so the list reads from top to
    // bottom like the tree. Two spaces stand for one level: InGone, at depth 2 below Root and
    // Gone, becomes "    InGone".
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                        index.data().toString().toStdString());
        DescribeShown(model, index, depth + 1, lines);
    }
}
std::vector<std::string> DescribeShown(const CDudadivTreeView& tree) {
    // Starts at the invalid index, the parent of the top rows, so the root item is the first line
    // and has no indent. It reads the model set on the view, which is the filtered one, not the
    // comparison model.
    std::vector<std::string> lines;
    DescribeShown(*tree.model(), QModelIndex(), 0, lines);
    return lines;
}

// The stops a depth-first walk of the comparison gives: every difference
// item below a folder record.
std::vector<const void*> WalkedStops(const CFolderDiff& root) {
    // Stops are kept as object addresses, because labels may repeat in a tree. Both lists in a
    // comparison must come from the same window, or equal items would have different addresses.
    std::vector<const void*> stops;
    WalkComparison(root, [&](const CDiffItem& item, int) {
        if (IsDifferenceItem(item)) {
            stops.push_back(item.GetObject());
        }
        // The answer tells the walk whether to go below this item. Going below folder records
        // alone leaves out the inside of a folder that exists on one side: Gone is a stop, InGone
        // is not.
        return item.GetKind() == DiffItemKind::FolderRecord;
    });
    return stops;
}

// The stops of the navigator, one after another from the top, and back.
std::vector<const void*> NavigatedStops(const Window& window, bool forward) {
    std::vector<const void*> stops;
    const CChangeNavigator& navigator = window.Tools().GetNavigator();
    const CItemTree& tree = window.Frame().GetSession().GetTree();
    // kNoNode is both the start and the end: passed in, it asks for the first stop in that
    // direction, and returned, it says there are no more. The loop ends only if each call moves on
    // from the node it was given.
    for (ItemNode at = navigator.FindStop(kNoNode, forward); at != kNoNode;
         at = navigator.FindStop(at, forward)) {
        stops.push_back(tree.GetItem(at).GetObject());
    }
    return stops;
}

void ExpectStopsInWalkOrder(const Window& window) {
    // The walk of the comparison serves as the independent answer. The forward stops must equal
    // it, and the backward stops must equal it once reversed, so a stop missed or doubled in one
    // direction shows up.
    const std::vector<const void*> walked = WalkedStops(window.Frame().GetRootDiff());
    EXPECT_EQ(NavigatedStops(window, true), walked);
    const std::vector<const void*> back = NavigatedStops(window, false);
    EXPECT_EQ(std::vector<const void*>(back.rbegin(), back.rend()), walked);
}

// A topic counts once for each changed place, so TC, with two, takes two steps. Changed is no stop
// itself: the walk passes through it to C1. InGone and A1 are covered by the stops at their
// folders.
TEST(NextChange, KeysStepThroughItemsAndPlacesInTreeOrderWithoutWrapping) {
    const Window window(kOldHelp, kNewHelp);
    window.Select("Root");
    std::vector<std::string> forward;
    for (int i = 0; i < 7; ++i) {
        forward.push_back(window.Step(Qt::Key_F8));
    }
    const std::vector<std::string> expected = {
        "Gone", "Added", "C1 [oldnew]", "TR", "TA", "TC [34]", "TC [890]",
    };
    EXPECT_EQ(forward, expected);
    // The seven steps all found a stop, so the note about the end has not appeared yet.
    EXPECT_TRUE(window.Status().GetNoteLabel()->isHidden());

    // At the end: said so, and the selection stays.
    EXPECT_EQ(window.Step(Qt::Key_F8), "TC [890]");
    EXPECT_EQ(window.Status().GetNoteLabel()->text(), "Следующих изменений нет");
    EXPECT_TRUE(window.Status().GetNoteLabel()->isVisibleTo(&window.Frame()));

    // Back with the other keys: a topic is entered at its last place.
    std::vector<std::string> back;
    // The selection is on the seventh position, so six steps lead back to the first. Their order
    // is the forward list reversed without its last entry.
    for (int i = 0; i < 6; ++i) {
        back.push_back(window.Step(Qt::Key_Up, Qt::AltModifier));
    }
    const std::vector<std::string> expectedBack = {
        "TC [34]", "TA", "TR", "C1 [oldnew]", "Added", "Gone",
    };
    EXPECT_EQ(back, expectedBack);
    // One more step back from the first stop stays there and brings up the note, this time the one
    // for the other direction.
    EXPECT_EQ(window.Step(Qt::Key_F8, Qt::ShiftModifier), "Gone");
    EXPECT_EQ(window.Status().GetNoteLabel()->text(), "Предыдущих изменений нет");
    // Alt+Down is the other key forward; any step clears the note.
    EXPECT_EQ(window.Step(Qt::Key_Down, Qt::AltModifier), "Added");
    EXPECT_TRUE(window.Status().GetNoteLabel()->isHidden());
}

// Where a step stops at a changed place, a label of the status bar says what
// changed there in words, as assistive technology reads it; elsewhere it
// counts the topic's places.
TEST(NextChange, TheStatusBarSaysWhatThePlaceChanged) {
    const Window window(kOldHelp, kNewHelp);
    const QLabel& places = *window.Status().GetPlacesLabel();
    // Selected by hand so that the next F8 lands on TA, the first entry of the table; each later
    // entry depends on the step before it.
    window.Select("TR");
    EXPECT_TRUE(places.isHidden());  // a topic of one side has no places
    const struct {
        const char* position;
        const char* said;
    } steps[] = {
        {"TA", nullptr},
        {"TC [34]", "Место 1 из 2. Удалено: «34»"},
        {"TC [890]", "Место 2 из 2. Вставлено: «890»"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(window.Step(Qt::Key_F8), step.position);
        // A null text means the label has to be hidden, as on TA, where the step selects the topic
        // without a place in it.
        if (step.said) {
            EXPECT_EQ(places.text(), QString::fromUtf8(step.said));
            EXPECT_TRUE(places.isVisibleTo(&window.Frame()));
        } else {
            EXPECT_TRUE(places.isHidden());
        }
    }
    window.Select("C1");
    // Selecting a topic by hand enters none of its places, so the label gives their number. The F8
    // that follows stays in C1 and enters its one place, and the text changes to what was replaced
    // there.
    EXPECT_EQ(places.text(), CDiffStatusBar::PlacesText(1));
    window.Key(Qt::Key_F8);
    // A deletion with an insertion in its stead is one place, not two, hence "1 из 1" with both
    // parts named.
    EXPECT_EQ(places.text(), QString::fromUtf8("Место 1 из 1. Удалено: «old»; вставлено: «new»"));
    // Long parts are cut short, their breaks shown as signs.
    EXPECT_EQ(CDiffStatusBar::PlaceText(3, 4, QString(70, 'x'), QStringLiteral("a\r\nb")),
              QString::fromUtf8("Место 3 из 4. Удалено: «") + QString(60, 'x') +
                  QString::fromUtf8("…»; вставлено: «a↵b»"));
}

// Selecting InGone puts the selection on an item that is not a stop. Forward, the rest of Gone is
// skipped and Added comes next; back, the nearest stop is Gone itself, since a folder comes before
// its contents in tree order.
TEST(NextChange, ParentsAreExpandedAndAnItemInsideAFolderOnOneSideStepsPastIt) {
    const Window window(kOldHelp, kNewHelp);
    window.Select("TR");
    window.Key(Qt::Key_F8, Qt::ShiftModifier);  // back to C1, inside the collapsed Changed
    EXPECT_EQ(window.Current(), "C1");
    EXPECT_TRUE(window.Tree().isExpanded(window.Tree().ViewIndex(window.Find("Changed"))));

    // Opened by hand, because nothing before this has expanded Gone and InGone lies inside it.
    window.Tree().expand(window.Tree().ViewIndex(window.Find("Gone")));
    window.Select("InGone");
    window.Key(Qt::Key_F8);
    EXPECT_EQ(window.Current(), "Added");
    window.Select("InGone");
    window.Key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(window.Current(), "Gone");
}

TEST(NextChange, InAnotherModeTheTopicIsOneStop) {
    const Window window(kOldHelp, kNewHelp);
    window.Select("TA");
    EXPECT_EQ(window.Step(Qt::Key_F8), "TC [34]");
    // The view with the new text alone offers no places to step through. The first F8 stopped at
    // the first of TC's two places, yet after the switch the next one finds nothing further: the
    // selection stays on TC without a place, and the note appears.
    window.Form()->GetModeButton(IDC_MODE_NEW_TEXT)->click();
    // Back to the tree after the click on the mode button, so that F8 starts from there.
    window.Tree().setFocus();
    EXPECT_EQ(window.Step(Qt::Key_F8), "TC");
    EXPECT_EQ(window.Status().GetNoteLabel()->text(), "Следующих изменений нет");
}

// A one-character change near the end of a 64 KiB text: one key from the
// change before it selects the change and scrolls the text to it.
TEST(NextChange, FindsOneCharacterIn64KiBInOneKeyAndScrollsToIt) {
    std::string oldText;
    std::string newText;
    for (int line = 0; line < 800; ++line) {
        // The leading "  | " marks a line of topic text in the description. The letter changes
        // from line to line, so neighbouring lines differ and the comparison has one way to match
        // them.
        std::string text = "  | " + std::string(79, static_cast<char>('a' + line % 26)) + "\n";
        oldText += text;
        if (line == 700) {
            text[40] = '#';
        }
        newText += text;
    }
    const Window window("root R\ntopic A\n  | 1\ntopic Big\n" + oldText,
                        "root R\ntopic A\n  | 2\ntopic Big\n" + newText);
    window.Select("A");
    // Fatal on failure, because the rest of the test means something only if the next key starts
    // from the change just before Big.
    ASSERT_EQ(window.Step(Qt::Key_F8), "A [12]");  // the change before
    window.Key(Qt::Key_F8);
    ASSERT_EQ(window.Current(), "Big");
    const QTextEdit& text = *window.Form()->GetField(IDC_TOPIC_TEXT);
    EXPECT_EQ(window.SelectedText().size(), 2);  // the deleted and the inserted character
    EXPECT_TRUE(window.SelectedText().contains('#'));
    // Lets pending layout and scrolling happen before the scroll bar and the cursor are read.
    QCoreApplication::processEvents();
    EXPECT_GT(text.verticalScrollBar()->value(), 0);
    // A scroll bar that moved does not prove that it moved far enough, so the cursor must also lie
    // within the visible part.
    EXPECT_TRUE(text.viewport()->rect().contains(text.cursorRect().center()));
}

TEST(NextChange, StopsFollowTheWalkOnTheFixtureAndAGeneratedPair) {
    // This window is a temporary and is gone at the end of the statement, before the larger pair
    // is built.
    ExpectStopsInWalkOrder(Window(kOldHelp, kNewHelp));

    GenerateOptions generate;
    generate.seed = 5;
    generate.topics = 2000;
    generate.folders = 80;
    generate.maxDepth = 5;
    generate.sizeBytes = 300'000;
    // The new help starts as the generator's output and is then edited in place by DeriveHelp. The
    // old one comes from a second call with the same options, so the test relies on equal options
    // and seed giving an equal help; otherwise the pair would differ in far more than the derived
    // edits.
    auto newHelp = GenerateHelp(generate);
    DeriveOptions derive;
    derive.seed = 6;
    derive.editPercent = 3;
    derive.removePercent = 2;
    derive.addPercent = 2;
    derive.renameFolders = 2;
    DeriveHelp(*newHelp, derive);
    const Window generated(GenerateHelp(generate), std::move(newHelp));
    ExpectStopsInWalkOrder(generated);
    // Two empty lists would match as well, so the pair has to contain a fair number of differences
    // for the check above to mean anything.
    EXPECT_GT(WalkedStops(generated.Frame().GetRootDiff()).size(), 50u);
}

// Returns null when the file cannot be read or parsed, with the failure recorded together with the
// file name and the error. An unread file skips the parser, so the error shown is the reader's.
std::unique_ptr<IOLib::Help> LoadExample(const char* name) {
    std::string error;
    uint32_t length = 0;
    auto block = ReadWholeFile(std::string(ORVDIFF_EXAMPLES_DIR) + "/" + name, length, error);
    auto help = block ? LoadHelp(block.get(), length, error) : nullptr;
    EXPECT_NE(help, nullptr) << name << ": " << error;
    return help;
}

TEST(NextChange, StepsThroughTheExamplesInTreeOrder) {
    const Window window(LoadExample("old.zhp"), LoadExample("new.zhp"));
    // Checks the stops by object first; the labels below then add the places within topics, which
    // the list of stops does not have.
    ExpectStopsInWalkOrder(window);
    std::vector<std::string> steps;
    // Fourteen positions but twelve items: the topic "Открытие" takes three steps, one in its
    // title and two in its text. The step after the loop must stay on the last position.
    for (int i = 0; i < 14; ++i) {
        steps.push_back(window.Step(Qt::Key_F8));
    }
    const std::vector<std::string> expected = {
        "Устаревшее",
        "Правка",
        "Настройки",
        "Редактирование",
        "Графические",
        "CSV",
        "TXT [ или UTF-8]",
        "Поиск",
        "Экспорт",
        "Открытие [файлдокумент]",  // the title first
        "Открытие [ или нажмите Ctrl+O]",
        "Открытие [файлдокумент]",
        "Язык",
        "Лицензия [ и условия]",
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(window.Step(Qt::Key_F8), "Лицензия [ и условия]");
    EXPECT_EQ(window.Status().GetNoteLabel()->text(), "Следующих изменений нет");
}

TEST(OnlyDifferences, HidesTheUnchangedAndRestoresTheWholeTreeWithTheSelection) {
    const Window window(kOldHelp, kNewHelp);
    // Taken before the filter is first switched on, to compare with the tree after it is switched
    // off.
    const std::vector<std::string> whole = DescribeShown(window.Tree());
    window.Select("C1");
    // The view's address is kept to show that filtering does not build the right side anew for a
    // topic that stays selected.
    QWidget* shownTopic = window.Frame().GetRightView();

    window.Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(window.Tools().GetOnlyDifferencesAction()->isChecked());
    // Everything inside Gone and Added stays, as it exists on one side. Root and Changed stay as
    // the way to what lies below them, while C2, Kept and TS drop out.
    const std::vector<std::string> differences = {
        "Root",      "  Gone", "    InGone", "  Added", "    A1",
        "  Changed", "    C1", "  TR",       "  TA",    "  TC",
    };
    EXPECT_EQ(DescribeShown(window.Tree()), differences);
    // The selected change stays selected and shown, without a new view.
    EXPECT_EQ(window.Current(), "C1");
    EXPECT_EQ(window.Frame().GetRightView(), shownTopic);

    window.Key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(DescribeShown(window.Tree()), whole);
    EXPECT_EQ(window.Current(), "C1");

    // An unchanged item gives way to its nearest shown parent, and comes back.
    window.Select("C2");
    window.Tools().GetOnlyDifferencesAction()->trigger();
    EXPECT_EQ(window.Current(), "Changed");
    window.Tools().GetOnlyDifferencesAction()->trigger();
    EXPECT_EQ(window.Current(), "C2");
    // Not after the user chose another item meanwhile.
    window.Select("TS");
    // TS is hidden, so the selection moves to Root, its nearest shown parent. TA is then chosen by
    // hand, and that choice must win over the remembered TS when the filter is switched off.
    window.Tools().GetOnlyDifferencesAction()->trigger();
    EXPECT_EQ(window.Current(), "Root");
    window.Select("TA");
    window.Tools().GetOnlyDifferencesAction()->trigger();
    EXPECT_EQ(window.Current(), "TA");
}

// Folders hidden while open come back open; what the user closed stays closed.
TEST(OnlyDifferences, HiddenFoldersComeBackAsTheyWere) {
    const Window window(kOldHelp, kNewHelp);
    CDudadivTreeView& tree = window.Tree();
    // Indexes are looked up again before each use, since switching the filter changes the rows
    // they point to.
    tree.expand(tree.ViewIndex(window.Find("Kept")));
    tree.expand(tree.ViewIndex(window.Find("Changed")));
    window.Tools().SetOnlyDifferences(true);
    // Closed while the filter is on, whereas Kept is hidden at that time and cannot be touched.
    // Afterwards Kept must be open as before and Changed closed as last left; a plain restore of
    // the earlier state would open Changed again.
    tree.collapse(tree.ViewIndex(window.Find("Changed")));
    window.Tools().SetOnlyDifferences(false);
    EXPECT_TRUE(tree.isExpanded(tree.ViewIndex(window.Find("Kept"))));
    EXPECT_FALSE(tree.isExpanded(tree.ViewIndex(window.Find("Changed"))));
    EXPECT_TRUE(tree.isExpanded(tree.ViewIndex(window.Find("Root"))));
    EXPECT_FALSE(tree.isExpanded(tree.ViewIndex(window.Find("Gone"))));
}

TEST(OnlyDifferences, EqualFilesKeepTheRootAlone) {
    const char* const help = "root R\nfolder F\n  topic t\ntopic u\n";
    const Window window(help, help);
    window.Tools().SetOnlyDifferences(true);
    EXPECT_EQ(DescribeShown(window.Tree()), std::vector<std::string>{"R"});
    // The root must also report that it has no children, or the view would offer to expand an item
    // with nothing in it.
    EXPECT_FALSE(window.Tree().model()->hasChildren(window.Tree().model()->index(0, 0)));
    window.Key(Qt::Key_F8);
    EXPECT_EQ(window.Status().GetNoteLabel()->text(), "Следующих изменений нет");
}

// Gone and Added stay closed because the folder itself is the change and is already visible, and
// Kept because it holds none. Changed has to open to bring C1 into view.
TEST(ExpandChanges, OpensEveryFolderOnTheWayToAChangeAndNoOther) {
    const Window window(kOldHelp, kNewHelp);
    window.Tools().GetExpandChangesAction()->trigger();
    const CDudadivTreeView& tree = window.Tree();
    for (const char* label : {"Root", "Changed"}) {
        EXPECT_TRUE(tree.isExpanded(tree.ViewIndex(window.Find(label)))) << label;
    }
    for (const char* label : {"Gone", "Kept", "Added"}) {
        EXPECT_FALSE(tree.isExpanded(tree.ViewIndex(window.Find(label)))) << label;
    }
}

// Topics inside a folder on one side count too: InGone is one of the two removed topics, and A1
// one of the two added. Changed, a folder that merely holds a change, does not appear among the
// folders.
TEST(StatusBar, ShowsTheTotalsAndWhatLiesBelowTheSelectedFolder) {
    const Window window(kOldHelp, kNewHelp);
    const CDiffStatusBar& status = window.Status();
    EXPECT_EQ(status.GetTotalsLabel()->text(),
              "Изменено тем: 2, удалено: 2, добавлено: 2; папок удалено: 1, добавлено: 1");
    window.Select("Changed");
    EXPECT_EQ(status.GetBelowLabel()->text(), "В этой папке изменено тем: 1");
    EXPECT_TRUE(status.GetBelowLabel()->isVisibleTo(&window.Frame()));
    window.Select("Gone");
    EXPECT_EQ(status.GetBelowLabel()->text(), "В этой папке удалено тем: 1");
    window.Select("Kept");
    EXPECT_EQ(status.GetBelowLabel()->text(), "В этой папке изменений нет");
    window.Select("TC");
    // A topic has nothing below it, so the label is hidden instead of saying that there are no
    // changes.
    EXPECT_TRUE(status.GetBelowLabel()->isHidden());
    window.Select("Root");  // the totals say it
    EXPECT_TRUE(status.GetBelowLabel()->isHidden());
    // Labels, not transient messages: what assistive technology reads.
    EXPECT_TRUE(status.currentMessage().isEmpty());
}

TEST(StatusBar, CountsBelowAFolderNameWhatThereIs) {
    // The values differ from one another so that two swapped counts would show. The 7 for changed
    // folders must turn up in neither text.
    CDiffCounts counts;
    counts.changedTopics = 1;
    counts.removedTopics = 2;
    counts.addedTopics = 3;
    counts.changedFolders = 7;  // said by what they hold
    counts.removedFolders = 4;
    counts.addedFolders = 5;
    EXPECT_EQ(CDiffStatusBar::BelowText(counts),
              "В этой папке изменено тем: 1, удалено тем: 2, добавлено тем: 3, удалено папок: "
              "4, добавлено папок: 5");
    EXPECT_EQ(CDiffStatusBar::CountsText(counts),
              "Изменено тем: 1, удалено: 2, добавлено: 3; папок удалено: 4, добавлено: 5");
    // Starts again from zero counts with one set: kinds with a count of zero are left out of the
    // sentence, not listed as 0.
    counts = CDiffCounts();
    counts.addedFolders = 1;
    EXPECT_EQ(CDiffStatusBar::BelowText(counts), "В этой папке добавлено папок: 1");
}

TEST(StatusBar, SaysWhenTheFilesAreEqual) {
    const char* const help = "root R\ntopic t x\n";
    const Window window(help, help);
    EXPECT_EQ(window.Status().GetTotalsLabel()->text(), "Файлы совпадают");
}

// The tooltip gives a topic's whole title, the path and the state; the
// description, which assistive technology reads, the state, the level and
// the folder above.
TEST(TreeItems, TooltipsGiveTheTitlePathAndStateAndTheDescriptionTheLevel) {
    const Window window(kOldHelp, kNewHelp);
    // Paths leave out the root, so InGone's is "Gone/InGone", while levels count it as 1, which
    // puts InGone at 3. A topic's tip begins with its whole title, then the path; Root has just
    // its state, and its description names no folder above.
    const struct {
        const char* label;
        const char* tip;
        const char* description;
    } cases[] = {
        {"Root", "В папке есть изменения", "В папке есть изменения; уровень 1"},
        {"Gone", "Gone\nПапка удалена", "Папка удалена; уровень 2, в папке «Root»"},
        {"InGone", "InGone one\nGone/InGone\nТема удалена",
         "Тема удалена; уровень 3, в папке «Gone»"},
        {"Kept", "Kept\nПапка без изменений", "Папка без изменений; уровень 2, в папке «Root»"},
        {"K", "K same\nKept/K\nТема без изменений",
         "Тема без изменений; уровень 3, в папке «Kept»"},
        {"A1", "A1\nAdded/A1\nТема добавлена", "Тема добавлена; уровень 3, в папке «Added»"},
        {"TC", "TC title\nTC\nТема изменена", "Тема изменена; уровень 2, в папке «Root»"},
    };
    for (const auto& c : cases) {
        // Read through the view's index, so the test also covers the filter passing these roles on
        // from the model below it.
        const QModelIndex view = window.Tree().ViewIndex(window.Find(c.label));
        EXPECT_EQ(view.data(Qt::ToolTipRole).toString(), QString::fromUtf8(c.tip)) << c.label;
        EXPECT_EQ(view.data(Qt::AccessibleDescriptionRole).toString(),
                  QString::fromUtf8(c.description));
    }
    // The tree's one column has a name for its header.
    EXPECT_EQ(window.Tree().model()->headerData(0, Qt::Horizontal).toString(),
              QString::fromUtf8(CDiffTreeModel::kHeaderName));
}

// The status bar names the selected item's place, a topic by its whole title;
// the tree's menu copies the label, the title or the path.
TEST(TreeItems, TheStatusBarAndTheMenuGiveTheWholeTitleAndThePath) {
    const Window window(kOldHelp, kNewHelp);
    const QLabel& place = *window.Status().GetItemLabel();
    // In the status bar the last part of a topic's path is its whole title: C1 shows as
    // "Changed/C1 first", while the copied path is "Changed/C1". A folder has no title, which the
    // empty string marks.
    const struct {
        const char* label;
        const char* place;
        const char* title;
        const char* path;
    } cases[] = {
        {"C1", "Changed/C1 first", "C1 first", "Changed/C1"},
        {"Changed", "Changed", "", "Changed"},
        {"TS", "TS same", "TS same", "TS"},
    };
    QClipboard& clipboard = *QGuiApplication::clipboard();
    for (const auto& c : cases) {
        window.Select(c.label);
        EXPECT_EQ(place.text(), QString::fromUtf8(c.place)) << c.label;
        EXPECT_TRUE(place.isVisibleTo(&window.Frame()));
        EXPECT_EQ(place.toolTip(), place.text());
        // For a folder the title action is disabled and triggering it does nothing, so the
        // clipboard must still be empty. Without clearing, it would hold the label copied in the
        // round before.
        clipboard.clear();
        window.Tools().GetCopyTitleAction()->trigger();
        EXPECT_EQ(clipboard.text(), QString::fromUtf8(c.title)) << c.label;
        EXPECT_EQ(window.Tools().GetCopyTitleAction()->isEnabled(), *c.title != '\0');
        window.Tools().GetCopyPathAction()->trigger();
        EXPECT_EQ(clipboard.text(), QString::fromUtf8(c.path)) << c.label;
        window.Tools().GetCopyNameAction()->trigger();
        EXPECT_EQ(clipboard.text(), QString::fromUtf8(c.label));
    }
}

// Cyrillic labels and texts in Windows-1251; the description is UTF-8.
const char* const kOldCyrillic = R"(root Справка
folder Папка
  topic ДОКУМЕНТ Открыть документ
    | Текст
  topic Ёлка x
topic Шрифт Шрифт
  | Размер
topic Другое
  | Привет
)";
// Differs from the old description in the text of the last topic alone. Both trees therefore have
// the same six items, the word "привет" occurs on both sides in different case, and "мир" on the
// new side only.
const char* const kNewCyrillic = R"(root Справка
folder Папка
  topic ДОКУМЕНТ Открыть документ
    | Текст
  topic Ёлка x
topic Шрифт Шрифт
  | Размер
topic Другое
  | ПРИВЕТ, мир
)";

TEST(Search, FiltersByLabelIgnoringCyrillicCaseAndEnterGoesToTheMatches) {
    const Window window(kOldCyrillic, kNewCyrillic);
    window.Key(Qt::Key_F, Qt::ControlModifier);
    CTreeSearchBar& bar = *window.Tools().GetSearchBar();
    ASSERT_TRUE(bar.isVisibleTo(&window.Frame()));
    EXPECT_EQ(QApplication::focusWidget(), bar.GetField());

    // A match is shown together with the folders above it, and the root stays even when nothing is
    // found. The count covers matches, not rows shown for context: "документ" shows three rows and
    // finds one.
    const struct {
        const char* typed;
        std::vector<std::string> shown;
        const char* found;
    } cases[] = {
        {"документ", {"Справка", "  Папка", "    ДОКУМЕНТ"}, "Найдено: 1"},
        {"ёЛК", {"Справка", "  Папка", "    Ёлка"}, "Найдено: 1"},
        {"Р", {"Справка", "  Шрифт", "  Другое"}, "Найдено: 3"},  // the root's label too
        {"привет", {"Справка"}, "Не найдено"},                    // texts are not searched
        {"≠", {"Справка"}, "Не найдено"},                         // no Windows-1251 byte shows it
    };
    for (const auto& c : cases) {
        bar.GetField()->clear();
        Type(bar.GetField(), QString::fromUtf8(c.typed));
        // Runs the search that typing has put off, so the loop does not have to wait for the
        // pause.
        bar.Flush();
        EXPECT_EQ(DescribeShown(window.Tree()), c.shown) << c.typed;
        EXPECT_EQ(bar.GetFoundLabel()->text(), QString::fromUtf8(c.found)) << c.typed;
    }

    bar.GetField()->clear();
    // Matches ДОКУМЕНТ and Шрифт, so there is one match to go to and one more for F3 to reach. No
    // Flush follows, because Return has to start the search by itself.
    Type(bar.GetField(), QString::fromUtf8("т"));
    QTest::keyClick(bar.GetField(), Qt::Key_Return);  // searches at once, then goes to a match
    EXPECT_EQ(window.Current(), "ДОКУМЕНТ");
    window.Key(Qt::Key_F3);
    EXPECT_EQ(window.Current(), "Шрифт");
    window.Key(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(window.Current(), "ДОКУМЕНТ");

    // Esc closes the field and shows the whole tree again, keeping the selection.
    const std::vector<std::string> whole = {"Справка",  "  Папка", "    ДОКУМЕНТ",
                                            "    Ёлка", "  Шрифт", "  Другое"};
    QTest::keyClick(bar.GetField(), Qt::Key_Escape);
    EXPECT_FALSE(bar.isVisibleTo(&window.Frame()));
    EXPECT_EQ(DescribeShown(window.Tree()), whole);
    EXPECT_EQ(window.Current(), "ДОКУМЕНТ");

    // Opened again, the field keeps its text and filters with it at once.
    window.Key(Qt::Key_F, Qt::ControlModifier);
    // The kept text is selected, so typing replaces it at once.
    EXPECT_EQ(bar.GetField()->selectedText(), QString::fromUtf8("т"));
    EXPECT_EQ(DescribeShown(window.Tree()),
              (std::vector<std::string>{"Справка", "  Папка", "    ДОКУМЕНТ", "  Шрифт"}));
}

// Typing searches a moment after the last key, not at every key.
TEST(Search, TypingSearchesAfterAPause) {
    const Window window(kOldCyrillic, kNewCyrillic);
    window.Key(Qt::Key_F, Qt::ControlModifier);
    CTreeSearchBar& bar = *window.Tools().GetSearchBar();
    Type(bar.GetField(), QString::fromUtf8("шри"));
    // Type delivers its events directly and does not run the event loop, so the timer for the
    // pause cannot have fired yet: no result is shown and all six items are still there.
    EXPECT_TRUE(bar.GetFoundLabel()->text().isEmpty());
    EXPECT_EQ(DescribeShown(window.Tree()).size(), 6u);
    // Waits for the result instead of a fixed time, with twenty pauses as the limit for a slow
    // machine.
    EXPECT_TRUE(guitest::WaitUntil([&] { return !bar.GetFoundLabel()->text().isEmpty(); },
                                   CTreeSearchBar::kTypingPauseMs * 20));
    EXPECT_EQ(DescribeShown(window.Tree()), (std::vector<std::string>{"Справка", "  Шрифт"}));
    EXPECT_EQ(bar.GetFoundLabel()->text(), "Найдено: 1");
}

TEST(Search, TheSecondOptionSearchesTitlesAndTextsOfBothFiles) {
    const Window window(kOldCyrillic, kNewCyrillic);
    window.Tools().OpenSearch();
    CTreeSearchBar& bar = *window.Tools().GetSearchBar();
    // Widens the search from labels to titles and texts, so "привет", which finds nothing by
    // label, now finds "Другое".
    bar.GetTextsOption()->setChecked(true);
    const struct {
        const char* typed;
        std::vector<std::string> shown;
    } cases[] = {
        {"привет", {"Справка", "  Другое"}},                  // the old and the new text
        {"мир", {"Справка", "  Другое"}},                     // only the new text
        {"открыть", {"Справка", "  Папка", "    ДОКУМЕНТ"}},  // the title beyond the label
        {"размер", {"Справка", "  Шрифт"}},
    };
    for (const auto& c : cases) {
        // Set in one go, not key by key, since typing is not what is tested here; Flush then
        // applies the search.
        bar.GetField()->setText(QString::fromUtf8(c.typed));
        bar.Flush();
        EXPECT_EQ(DescribeShown(window.Tree()), c.shown) << c.typed;
    }
}

TEST(Search, CombinesWithOnlyTheDifferences) {
    const Window window(kOldHelp, kNewHelp);
    window.Tools().OpenSearch();
    CTreeSearchBar& bar = *window.Tools().GetSearchBar();
    // Matches Changed, C2, C1 and TC, whatever the case. An item has to pass both filters, so C2,
    // which is unchanged, drops out with the differences alone and comes back when that filter is
    // lifted, with the search still in force.
    bar.GetField()->setText("c");
    bar.Flush();
    EXPECT_EQ(DescribeShown(window.Tree()),
              (std::vector<std::string>{"Root", "  Changed", "    C2", "    C1", "  TC"}));
    window.Tools().SetOnlyDifferences(true);
    EXPECT_EQ(DescribeShown(window.Tree()),
              (std::vector<std::string>{"Root", "  Changed", "    C1", "  TC"}));
    window.Tools().SetOnlyDifferences(false);
    EXPECT_EQ(DescribeShown(window.Tree()),
              (std::vector<std::string>{"Root", "  Changed", "    C2", "    C1", "  TC"}));
}

// With the moves shown, a topic moved away from a renamed folder lies in the
// folder it was renamed to: the search follows the tree as it is laid out.
TEST(Search, FollowsTheTreeWithItsMoves) {
    // Open keeps its label and text while its folder goes from Files to Documents, which lets the
    // folder be recognised as renamed. Print keeps its title and text but becomes Printer inside
    // the new folder Printing.
    const char* const oldHelp = R"(root Help
folder Files
  topic Open How to open
    | Choose File, Open.
  topic Print Printing on paper
    | Choose File, Print and pick a printer.
folder Settings
  topic Font Choosing a font
)";
    const char* const newHelp = R"(root Help
folder Documents
  topic Open How to open
    | Choose File, Open.
folder Settings
  topic Font Choosing a font
  folder Printing
    topic Printer Printing on paper
      | Choose File, Print and pick a printer.
)";
    // The choice to show moves is stored, so it is removed before the window is built, to start
    // without moves, and again at the end, so that later tests do not inherit it.
    QSettings().remove(QString::fromUtf8(CMoveToggle::kSettingKey));
    const Window window(oldHelp, newHelp);
    window.Tools().OpenSearch();
    CTreeSearchBar& bar = *window.Tools().GetSearchBar();
    bar.GetField()->setText("print");
    bar.Flush();
    // Without moves, Files and Documents are separate folders, and Print lies in the removed one.
    // Files does not match the search and is shown as the way to Print.
    const std::vector<std::string> plain = {"Help",       "  Files",      "    Print",
                                            "  Settings", "    Printing", "      Printer"};
    EXPECT_EQ(DescribeShown(window.Tree()), plain);

    CMoveToggle& moves = *window.Frame().GetMoveToggle();
    moves.SetShowMoves(true);
    // The moves are found in the background, so the tree is read only after the search has ended,
    // within ten seconds at most. Both checks are fatal, as the expected tree depends on the
    // result.
    ASSERT_TRUE(guitest::WaitUntil([&] { return !moves.IsSearching(); }, 10000));
    ASSERT_TRUE(moves.IsShowingMoves());
    // Files and Documents are now one folder under its new name, so Print appears below Documents.
    // The filter has to find the parents in this layout, not in the one it was first applied to.
    const std::vector<std::string> moved = {"Help",       "  Documents",  "    Print",
                                            "  Settings", "    Printing", "      Printer"};
    EXPECT_EQ(DescribeShown(window.Tree()), moved);
    moves.SetShowMoves(false);
    EXPECT_EQ(DescribeShown(window.Tree()), plain);
    QSettings().remove(QString::fromUtf8(CMoveToggle::kSettingKey));
}

TEST(TreeMenu, OffersTheFiltersAndCopiesTheSelectedName) {
    const Window window(kOldCyrillic, kNewCyrillic);
    QStringList menu;
    for (const QAction* action : window.Tree().actions()) {
        // Separators have no words of their own and would add empty entries. The rest is compared
        // in order, so moving an entry in the menu fails the test too.
        if (!action->isSeparator()) {
            menu << action->text();
        }
    }
    EXPECT_EQ(menu, (QStringList{"Только различия", "Развернуть изменения", "Копировать имя",
                                 "Копировать заголовок", "Копировать путь", "Искать перемещения",
                                 "По словам", "Проверено", "Только непроверенные"}));
    window.Select("Шрифт");
    window.Tools().GetCopyNameAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Шрифт");
    window.Select("Папка");
    window.Key(Qt::Key_C, Qt::ControlModifier);  // the tree has the keyboard
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Папка");
}

// The steps' buttons show their words where the toolbar has room for every
// button with them, else their pictures alone, which leaves room for more.
TEST(FrameTools, TheStepsShowTheirWordsOnlyWhereTheToolbarHasRoom) {
    const Window window(kOldHelp, kNewHelp);
    QToolBar& toolBar = *window.Tools().GetToolBar();
    // Asks the toolbar for the button afresh on each call and looks at the one for the next
    // change, standing for both steps.
    const auto stepStyle = [&] {
        return qobject_cast<QToolButton*>(toolBar.widgetForAction(window.Tools().GetNextAction()))
            ->toolButtonStyle();
    };
    // A toolbar hides the buttons it has no room for, so the number of visible ones tells how many
    // fit. Separators are left out of the count.
    const auto shown = [&] {
        int count = 0;
        for (QAction* action : toolBar.actions()) {
            count += !action->isSeparator() && toolBar.widgetForAction(action)->isVisible();
        }
        return count;
    };
    const auto resize = [&](int width) {
        window.Frame().resize(width, 500);
        // Layout requests are posted, not carried out at once. They are delivered first and the
        // remaining events after them, or the style and the count would be those of the previous
        // width.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    };
    resize(4 * CHelpDiffFrame::kFrameWidth);
    EXPECT_EQ(stepStyle(), Qt::ToolButtonTextBesideIcon);
    const int all = shown();
    resize(CHelpDiffFrame::kFrameWidth);
    EXPECT_EQ(stepStyle(), Qt::ToolButtonIconOnly);
    // "По словам" is among what shows at the usual width; with words, fewer
    // buttons would fit.
    EXPECT_TRUE(toolBar.widgetForAction(window.Frame().GetWordsToggle()->GetAction())->isVisible());
    const int withPictures = shown();
    // Puts the words back on both steps by hand at the usual width, to show what the pictures
    // gain: fewer buttons must then fit than with pictures.
    for (QAction* action : {window.Tools().GetPreviousAction(), window.Tools().GetNextAction()}) {
        qobject_cast<QToolButton*>(toolBar.widgetForAction(action))
            ->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    EXPECT_LT(shown(), withPictures);
    // The wide toolbar had room for words and at least as many buttons, so its count is the upper
    // bound.
    EXPECT_LE(withPictures, all);
}

TEST(FrameTools, EveryNewControlHasAnAccessibleName) {
    const Window window(kOldHelp, kNewHelp);
    window.Tools().OpenSearch();
    QStringList names;
    for (QAction* action : window.Tools().GetToolBar()->actions()) {
        // A separator also has a widget in the toolbar, so the test for null alone would let its
        // empty name into the list.
        if (QWidget* button = window.Tools().GetToolBar()->widgetForAction(action);
            button && !action->isSeparator()) {
            names << button->accessibleName();
        }
    }
    EXPECT_EQ(names,
              (QStringList{"Предыдущее изменение", "Следующее изменение", "Только различия",
                           "Развернуть изменения", "Найти", "Искать перемещения", "По словам",
                           "Не учитывать", "Обновить", "Проверено", "Только непроверенные",
                           "Статистика", "Экспорт CSV…", "Перенести отметки"}));
    // Looks at the controls the keyboard can reach and that are shown, which is why the search bar
    // was opened first: in a closed bar none would pass the condition. The class name in the
    // message tells which control lacks a name.
    for (QWidget* control : window.Tools().GetSearchBar()->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(&window.Frame())) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->metaObject()->className();
        }
    }
    EXPECT_FALSE(window.Tools().GetToolBar()->accessibleName().isEmpty());
}

}  // namespace
