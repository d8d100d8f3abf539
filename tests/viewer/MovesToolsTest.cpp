// SPDX-License-Identifier: GPL-3.0-or-later
// The window's tools on the tree laid out with the moves: the counts in the
// status bar, the steps from change to change, only the differences, the
// search, expanding the changes and the way to the other end behind the
// filters, on the examples pair, small crafted pairs and random reorganisations.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTextEdit>

#include "GuiTestSupport.h"
#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "loading/HelpLoading.h"
#include "session/ChangeNavigator.h"
#include "session/MoveCounts.h"
#include "tools/zhpgen/Random.h"
#include "viewer/DiffFilterProxy.h"
#include "viewer/DiffStatusBar.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/FrameTools.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/MoveToggle.h"
#include "viewer/TopicFormView.h"
#include "viewer/TreeSearchBar.h"

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using guitest::HelpFrom;

std::unique_ptr<IOLib::Help> LoadExample(const char* name) {
    std::string error;
    uint32_t length = 0;
    auto block = ReadWholeFile(std::string(ORVDIFF_EXAMPLES_DIR) + "/" + name, length, error);
    auto help = block ? LoadHelp(block.get(), length, error) : nullptr;
    EXPECT_NE(help, nullptr) << name << ": " << error;
    return help;
}

// A shown, active comparison window with the keyboard in its tree; the moves
// are off when it opens.
class Window {
public:
    Window(std::unique_ptr<IOLib::Help> oldHelp, std::unique_ptr<IOLib::Help> newHelp) {
        QSettings().remove(QString::fromUtf8(CMoveToggle::kSettingKey));
        m_frame = std::make_unique<CHelpDiffFrame>(std::move(oldHelp), std::move(newHelp));
        m_frame->Create("moves");
        m_frame->resize(CHelpDiffFrame::kFrameWidth, 600);
        m_frame->show();
        m_frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        Tree().setFocus();
    }
    Window(const std::string& oldDesc, const std::string& newDesc)
        : Window(HelpFrom(oldDesc), HelpFrom(newDesc)) {}
    static std::unique_ptr<Window> Examples() {
        return std::make_unique<Window>(LoadExample("old.zhp"), LoadExample("new.zhp"));
    }
    ~Window() {
        m_frame.reset();
        QSettings().remove(QString::fromUtf8(CMoveToggle::kSettingKey));
    }

    CHelpDiffFrame& Frame() const { return *m_frame; }
    CDudadivTreeView& Tree() const { return *m_frame->GetTreeView(); }
    CFrameTools& Tools() const { return *m_frame->GetTools(); }
    const CDiffTreeModel& Model() const { return *Tree().GetDiffModel(); }
    CDiffStatusBar& Status() const { return *Tools().GetStatusBar(); }
    CMoveToggle& Toggle() const { return *m_frame->GetMoveToggle(); }
    CTopicFormView* Form() const { return qobject_cast<CTopicFormView*>(m_frame->GetRightView()); }

    // Through the key, as the user does.
    void ShowMoves(bool show) const {
        if (Toggle().GetAction()->isChecked() != show) {
            Key(Qt::Key_M, Qt::ControlModifier);
        }
        ASSERT_TRUE(guitest::WaitUntil([&] { return !Toggle().IsSearching(); }, 20000));
        ASSERT_EQ(Toggle().IsShowingMoves(), show);
    }

    // The source index at a path of labels below the root; invalid when none.
    QModelIndex At(const std::vector<QString>& labels) const {
        return guitest::IndexAtPath(Model(), labels);
    }
    void Select(const std::vector<QString>& labels) const {
        const QModelIndex index = At(labels);
        ASSERT_TRUE(index.isValid()) << labels.back().toStdString();
        Tree().setCurrentIndex(Tree().ViewIndex(index));
    }
    // The labels from below the root down to the selected item.
    std::vector<QString> CurrentPath() const {
        return guitest::PathOf(Model(), Tree().SourceIndex(Tree().currentIndex()));
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
    // Where a step landed: the selected item's label and a selected place.
    std::string Step(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        return guitest::StepWith(*m_frame, key, modifiers);
    }

private:
    std::unique_ptr<CHelpDiffFrame> m_frame;
};

// What a screen reader says of a status label: its name is its text.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The labels the view shows, every row of the filter (expanded or not), indented.
void DescribeShown(const QAbstractItemModel& model, const QModelIndex& parent, int depth,
                   std::vector<std::string>& lines) {
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') +
                        index.data().toString().toStdString());
        DescribeShown(model, index, depth + 1, lines);
    }
}
std::vector<std::string> DescribeShown(const CDudadivTreeView& tree) {
    std::vector<std::string> lines;
    DescribeShown(*tree.model(), QModelIndex(), 0, lines);
    return lines;
}

const char* const kPlainTotals =
    "Изменено тем: 3, удалено: 6, добавлено: 7; папок удалено: 2, добавлено: 3";
// The renamed folder is one move, not a removed and an added folder with two
// topics each; the two moved topics are moves, not removed and added topics.
const char* const kMovesTotals =
    "Изменено тем: 3, удалено: 2, добавлено: 3, перемещено: 2; "
    "папок удалено: 1, добавлено: 2, перемещено: 1";

TEST(MoveCountsInTheStatusBar, TheTotalsFollowTheToggle) {
    const auto window = Window::Examples();
    QLabel& totals = *window->Status().GetTotalsLabel();
    EXPECT_EQ(totals.text(), QString::fromUtf8(kPlainTotals));
    for (int round = 0; round < 2; ++round) {
        window->ShowMoves(true);
        EXPECT_EQ(totals.text(), QString::fromUtf8(kMovesTotals));
        EXPECT_EQ(totals.toolTip(), totals.text());
        EXPECT_EQ(AccessibleName(&totals), totals.text());
        window->ShowMoves(false);
        EXPECT_EQ(totals.text(), QString::fromUtf8(kPlainTotals));
        EXPECT_EQ(AccessibleName(&totals), totals.text());
    }
    EXPECT_FALSE(totals.accessibleDescription().isEmpty());
}

TEST(MoveCountsInTheStatusBar, WhatLiesBelowASelectedFolderFollowsTheTree) {
    const auto window = Window::Examples();
    QLabel& below = *window->Status().GetBelowLabel();
    struct Case {
        std::vector<QString> folder;
        const char* text;  // null: not shown
    };
    const Case plain[] = {
        {{"Правка"}, "В этой папке удалено тем: 2"},
        {{"Редактирование"}, "В этой папке добавлено тем: 3"},
        {{"Работа с файлами"},
         "В этой папке изменено тем: 2, удалено тем: 2, добавлено тем: 2, добавлено папок: 1"},
    };
    for (const Case& c : plain) {
        window->Select(c.folder);
        EXPECT_EQ(below.text(), QString::fromUtf8(c.text));
    }

    window->ShowMoves(true);
    const Case moved[] = {
        // Moved away: nothing below it; the place's label says where it went.
        {{"Правка"}, nullptr},
        // Moved here: the comparison of both folders.
        {{"Редактирование"}, "В этой папке перемещено тем: 1"},
        {{"Настройки"}, "В этой папке добавлено тем: 1, перемещено тем: 1"},
        {{"Работа с файлами"},
         "В этой папке изменено тем: 2, удалено тем: 1, добавлено тем: 2, перемещено тем: 1, "
         "добавлено папок: 1"},
        {{"Работа с файлами", "Форматы"},
         "В этой папке изменено тем: 1, удалено тем: 1, добавлено тем: 1, добавлено папок: 1"},
        {{"Устаревшее"}, "В этой папке удалено тем: 1"},
        {{"Общие сведения"}, "В этой папке изменений нет"},
    };
    for (const Case& c : moved) {
        window->Select(c.folder);
        if (!c.text) {
            EXPECT_TRUE(below.isHidden()) << c.folder.back().toStdString();
            EXPECT_TRUE(window->Toggle().GetPlaceLabel()->isVisible());
            continue;
        }
        EXPECT_TRUE(below.isVisibleTo(&window->Frame())) << c.text;
        EXPECT_EQ(below.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(AccessibleName(&below), below.text());
    }
    window->Select({"Язык"});
    EXPECT_TRUE(below.isHidden());
}

// A move whose both ends lie below a folder is one move there, and one in
// each folder below it that holds only one end.
TEST(MoveCountsInTheStatusBar, AMoveWithBothEndsBelowAFolderCountsOnce) {
    const char* const oldHelp = R"(root R
folder A
  topic T moved topic
    | the text of the topic that moves down
  folder B
    topic U stays
  folder C
    topic C1 first of a folder that moves
      | one
    topic C2 second of a folder that moves
      | two
)";
    const char* const newHelp = R"(root R
folder A
  folder B
    topic U stays
    topic T moved topic
      | the text of the topic that moves down
    folder C
      topic C1 first of a folder that moves
        | one
      topic C2 second of a folder that moves
        | two
)";
    const Window window(oldHelp, newHelp);
    window.ShowMoves(true);
    EXPECT_EQ(window.Status().GetTotalsLabel()->text(),
              "Изменено тем: 0, удалено: 0, добавлено: 0, перемещено: 1; "
              "папок удалено: 0, добавлено: 0, перемещено: 1");
    QLabel& below = *window.Status().GetBelowLabel();
    window.Select({"A"});
    EXPECT_EQ(below.text(), "В этой папке перемещено тем: 1, перемещено папок: 1");
    window.Select({"A", "B"});
    EXPECT_EQ(below.text(), "В этой папке перемещено тем: 1, перемещено папок: 1");
    window.Select({"A", "B", "C"});
    EXPECT_EQ(below.text(), "В этой папке изменений нет");
}

// Lets the layouts that the changes asked for happen.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

int TextWidth(const QLabel& label) {
    return label.fontMetrics().horizontalAdvance(label.text());
}

// At the usual width of the window the long totals with the moves leave the
// selected item's place room for all its words: the totals are cut short
// instead, whole in their tooltip and for assistive technology.
TEST(MoveCountsInTheStatusBar, TheSelectedPlaceKeepsItsWordsBesideTheLongTotals) {
    const auto window = Window::Examples();
    window->ShowMoves(true);
    QLabel& totals = *window->Status().GetTotalsLabel();
    QLabel& place = *window->Toggle().GetPlaceLabel();
    window->Select({"Редактирование", "Поиск"});
    Settle();
    ASSERT_TRUE(place.isVisible());
    ASSERT_GT(TextWidth(place) + TextWidth(totals), window->Status().width());  // too long for both
    EXPECT_GE(place.width(), TextWidth(place));
    EXPECT_LT(totals.width(), TextWidth(totals));
    EXPECT_GT(totals.width(), window->Status().width() / 4);
    EXPECT_EQ(totals.text(), QString::fromUtf8(kMovesTotals));
    EXPECT_EQ(AccessibleName(&totals), totals.text());
    EXPECT_EQ(totals.toolTip(), totals.text());
    EXPECT_EQ(window->Frame().width(), CHelpDiffFrame::kFrameWidth);

    // Nothing moved selected: the totals have the whole bar.
    window->Select({"Контакты"});
    Settle();
    EXPECT_FALSE(place.isVisible());
    EXPECT_GE(totals.width(), TextWidth(totals));
    // A wide window has room for all.
    window->Select({"Редактирование", "Поиск"});
    window->Frame().resize(1600, 600);
    Settle();
    EXPECT_GE(place.width(), TextWidth(place));
    EXPECT_GE(totals.width(), TextWidth(totals));
}

TEST(MoveCountsInTheStatusBar, TheWordsNameEveryCountInTheUsualOrder) {
    CMoveCountsOf counts;
    counts.items.changedTopics = 1;
    counts.items.removedTopics = 2;
    counts.items.addedTopics = 3;
    counts.movedTopics = 4;
    counts.items.changedFolders = 9;  // said by what they hold
    counts.items.removedFolders = 5;
    counts.items.addedFolders = 6;
    counts.movedFolders = 7;
    EXPECT_EQ(CDiffStatusBar::CountsText(counts),
              "Изменено тем: 1, удалено: 2, добавлено: 3, перемещено: 4; "
              "папок удалено: 5, добавлено: 6, перемещено: 7");
    EXPECT_EQ(CDiffStatusBar::BelowText(counts),
              "В этой папке изменено тем: 1, удалено тем: 2, добавлено тем: 3, перемещено тем: "
              "4, удалено папок: 5, добавлено папок: 6, перемещено папок: 7");
    // With the moves shown and none found, the totals say so.
    EXPECT_EQ(CDiffStatusBar::TotalsText(CMoveCountsOf(), true),
              "Изменено тем: 0, удалено: 0, добавлено: 0, перемещено: 0; "
              "папок удалено: 0, добавлено: 0, перемещено: 0");
    EXPECT_EQ(CDiffStatusBar::TotalsText(CMoveCountsOf(), false), "Файлы совпадают");
    counts = CMoveCountsOf();
    counts.movedFolders = 1;
    EXPECT_EQ(CDiffStatusBar::BelowText(counts), "В этой папке перемещено папок: 1");
}

// Random reorganisations: topics moved (some edited), folders renamed and moved
// under another parent, topics removed and added.
struct RandomFolder {
    std::string name;
    std::vector<RandomFolder> folders;
    std::vector<std::pair<std::string, std::string>> topics;  // title, text
};

std::string RandomText(CRandom& random, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        text += static_cast<char>('a' + random.Below(5));
    }
    return text;
}

void Grow(RandomFolder& folder, CRandom& random, int depth) {
    for (int i = static_cast<int>(random.Below(5)); i > 0; --i) {
        folder.topics.emplace_back(
            "k" + std::to_string(random.Below(8)) + " " + RandomText(random, 3),
            RandomText(random, 4 + static_cast<int>(random.Below(10))));
    }
    for (int i = depth < 3 ? static_cast<int>(random.Below(4)) : 0; i > 0; --i) {
        RandomFolder child;
        child.name = std::string(1, static_cast<char>('a' + random.Below(5)));
        Grow(child, random, depth + 1);
        folder.folders.push_back(std::move(child));
    }
}

void AllFolders(RandomFolder& folder, std::vector<RandomFolder*>& out) {
    out.push_back(&folder);
    for (RandomFolder& child : folder.folders) {
        AllFolders(child, out);
    }
}

void Reorganise(RandomFolder& root, CRandom& random) {
    std::vector<RandomFolder*> folders;
    AllFolders(root, folders);
    RandomFolder& from = *folders[random.Below(folders.size())];
    RandomFolder& to = *folders[random.Below(folders.size())];
    switch (random.Below(5)) {
        case 0:  // a topic moves, perhaps edited
            if (!from.topics.empty()) {
                const std::size_t i = random.Below(from.topics.size());
                auto topic = from.topics[i];
                from.topics.erase(from.topics.begin() + static_cast<long>(i));
                if (random.Chance(0.5)) {
                    topic.second[random.Below(topic.second.size())] = 'x';
                }
                to.topics.push_back(std::move(topic));
            }
            break;
        case 1:  // a folder is renamed
            if (&from != &root) {
                from.name += static_cast<char>('a' + random.Below(3));
            }
            break;
        case 2:  // a folder moves under another one
            if (!from.folders.empty()) {
                const std::size_t i = random.Below(from.folders.size());
                RandomFolder moved = std::move(from.folders[i]);
                from.folders.erase(from.folders.begin() + static_cast<long>(i));
                std::vector<RandomFolder*> left;
                AllFolders(root, left);
                left[random.Below(left.size())]->folders.push_back(std::move(moved));
            }
            break;
        case 3:
            if (!from.topics.empty()) {
                from.topics.erase(from.topics.begin() +
                                  static_cast<long>(random.Below(from.topics.size())));
            }
            break;
        default:
            to.topics.emplace_back("n" + std::to_string(random.Below(8)) + " new",
                                   RandomText(random, 6));
    }
}

void Describe(const RandomFolder& folder, int depth, std::string& out) {
    const std::string pad(2 * static_cast<std::size_t>(depth), ' ');
    for (const RandomFolder& child : folder.folders) {
        out += pad + "folder " + child.name + "\n";
        Describe(child, depth + 1, out);
    }
    for (const auto& [title, text] : folder.topics) {
        out += pad + "topic " + title + "\n" + pad + "  | " + text + "\n";
    }
}

struct RandomPair {
    std::string oldDesc, newDesc;
};

RandomPair MakeRandomPair(uint64_t seed) {
    CRandom random(seed);
    RandomFolder oldTree;
    Grow(oldTree, random, 0);
    RandomFolder newTree = oldTree;
    for (int i = 1 + static_cast<int>(random.Below(8)); i > 0; --i) {
        Reorganise(newTree, random);
    }
    RandomPair pair{"root R\n", "root R\n"};
    Describe(oldTree, 0, pair.oldDesc);
    Describe(newTree, 0, pair.newDesc);
    return pair;
}

// The counts of one folder of the tree with moves, made the slow way: every
// item below it, with the moves as a set.
struct SlowCounts {
    CMoveCountsOf counts;
    std::set<const void*> topicMoves, folderMoves;
};

void CountSlowly(const CMoveItem& folder, SlowCounts& out) {
    folder.ForEachChild([&](const CMoveItem& child) {
        if (const CTopicMove* move = child.GetTopicMove()) {
            out.topicMoves.insert(move);
        } else if (const CFolderMove* move = child.GetFolderMove()) {
            out.folderMoves.insert(move);
        } else {
            out.counts.items.Add(child.GetItem());
        }
        CountSlowly(child, out);
    });
}

CMoveCountsOf SlowCountsBelow(const CMoveItem& folder) {
    SlowCounts slow;
    CountSlowly(folder, slow);
    slow.counts.movedTopics = slow.topicMoves.size();
    slow.counts.movedFolders = slow.folderMoves.size();
    return slow.counts;
}

TEST(MoveCounts, EveryFolderOfRandomReorganisationsAsCountedTheSlowWay) {
    std::size_t checkedMoves = 0;
    for (uint64_t seed = 1; seed <= 300 && !HasFailure(); ++seed) {
        const RandomPair pair = MakeRandomPair(seed);
        const auto oldHelp = HelpFrom(pair.oldDesc);
        const auto newHelp = HelpFrom(pair.newDesc);
        CFolderDiff root;
        CompareHelp(oldHelp.get(), newHelp.get(), root);
        CMoves moves;
        DetectMoves(*oldHelp, *newHelp, root, moves);
        const CMoveCounts counts(root, moves);
        // Every move is shown, so each counts once in the totals.
        EXPECT_EQ(counts.GetTotals().movedTopics, moves.GetTopicMoves().size()) << seed;
        EXPECT_EQ(counts.GetTotals().movedFolders, moves.GetFolderMoves().size()) << seed;
        checkedMoves += moves.GetTopicMoves().size() + moves.GetFolderMoves().size();
        WalkComparisonWithMoves(root, moves, [&](const CMoveItem& item, int depth) {
            if (!item.GetItem().IsFolder()) {
                return;
            }
            const CMoveCountsOf slow = SlowCountsBelow(item);
            EXPECT_EQ(depth == 0 ? counts.GetTotals() : counts.GetBelow(item.GetItem()), slow)
                << "seed " << seed << ", " << item.GetItem().GetFolder()->name.View();
        });
    }
    EXPECT_GT(checkedMoves, 300u);
}

const std::vector<std::string> kExampleStepsWithMoves = {
    "Устаревшее",
    "Правка",  // moved away: one stop
    "Настройки",
    "Язык",  // moved here into the added folder
    "Редактирование",
    "Поиск [ или фразу]",  // moved here and edited: its changed places
    "Графические",
    "CSV",
    "TXT [ или UTF-8]",
    "Поиск",  // its old place: one stop
    "Экспорт",
    "Открытие [файлдокумент]",
    "Открытие [ или нажмите Ctrl+O]",
    "Открытие [файлдокумент]",
    "Язык",  // its old place
    "Лицензия [ и условия]",
};

TEST(MoveSteps, TheKeysStopAtEveryEndOfAMoveAndInsideTheRenamedFolder) {
    const auto window = Window::Examples();
    window->ShowMoves(true);
    window->Select({});
    std::vector<std::string> forward;
    for (std::size_t i = 0; i < kExampleStepsWithMoves.size(); ++i) {
        forward.push_back(window->Step(Qt::Key_F8));
    }
    EXPECT_EQ(forward, kExampleStepsWithMoves);
    EXPECT_EQ(window->Step(Qt::Key_F8), kExampleStepsWithMoves.back());
    EXPECT_EQ(window->Status().GetNoteLabel()->text(), "Следующих изменений нет");

    // Back, the same stops the other way: a topic entered at its last place.
    std::vector<std::string> back;
    for (std::size_t i = 1; i < kExampleStepsWithMoves.size(); ++i) {
        back.push_back(window->Step(Qt::Key_F8, Qt::ShiftModifier));
    }
    std::vector<std::string> expected(kExampleStepsWithMoves.rbegin() + 1,
                                      kExampleStepsWithMoves.rend());
    // Открытие's three places, entered at the last: the same three in turn.
    EXPECT_EQ(back, expected);
    EXPECT_EQ(window->Step(Qt::Key_Up, Qt::AltModifier), "Устаревшее");
    EXPECT_EQ(window->Status().GetNoteLabel()->text(), "Предыдущих изменений нет");

    // The stops are where the tree shows them: inside the renamed folder.
    window->Select({"Редактирование"});
    window->Key(Qt::Key_F8);
    EXPECT_EQ(window->CurrentPath(), (std::vector<QString>{"Редактирование", "Поиск"}));
    EXPECT_TRUE(
        window->Tree().isExpanded(window->Tree().ViewIndex(window->At({"Редактирование"}))));
}

TEST(MoveSteps, WithoutTheMovesTheStepsAreThoseOfThePlainTree) {
    const auto window = Window::Examples();
    window->ShowMoves(true);
    window->ShowMoves(false);
    window->Select({});
    std::vector<std::string> steps;
    for (int i = 0; i < 5; ++i) {
        steps.push_back(window->Step(Qt::Key_F8));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"Устаревшее", "Правка", "Настройки",
                                               "Редактирование", "Графические"}));
}

// In tree order, each once, both ways: every end of every move, and every
// difference directly inside a folder that compares both sides.
void ExpectStopsOfTheTreeWithMoves(const Window& window, uint64_t seed) {
    const CDiffTreeModel& model = window.Model();
    const CMoves& moves = *model.GetMoves();
    std::vector<const void*> inOrder;  // every item of the tree in order
    std::vector<const void*> expected;
    std::vector<bool> compares{false};  // of the folders above, by depth
    WalkComparisonWithMoves(
        window.Frame().GetRootDiff(), moves, [&](const CMoveItem& item, int depth) {
            inOrder.push_back(item.GetItem().GetObject());
            compares.resize(static_cast<std::size_t>(depth) + 1);
            if (item.IsMoved() ||
                (compares[static_cast<std::size_t>(depth)] && IsDifferenceItem(item.GetItem()))) {
                expected.push_back(item.GetItem().GetObject());
            }
            const bool record =
                item.GetItem().GetKind() == DiffItemKind::FolderRecord ||
                (item.GetFolderMove() && item.GetState() == MoveItemState::MovedHere);
            compares.push_back(record);
        });
    const CChangeNavigator& navigator = window.Tools().GetNavigator();
    const CItemTree& tree = window.Frame().GetSession().GetTree();
    for (const bool forward : {true, false}) {
        std::vector<const void*> stops;
        for (ItemNode at = navigator.FindStop(kNoNode, forward); at != kNoNode;
             at = navigator.FindStop(at, forward)) {
            stops.push_back(tree.GetItem(at).GetObject());
            ASSERT_LE(stops.size(), inOrder.size()) << "seed " << seed;
        }
        if (!forward) {
            std::reverse(stops.begin(), stops.end());
        }
        EXPECT_EQ(stops, expected) << "seed " << seed << (forward ? " forward" : " back");
    }
    // Each end of each move is among them.
    std::unordered_set<const void*> stopSet(expected.begin(), expected.end());
    for (const CTopicMove& move : moves.GetTopicMoves()) {
        EXPECT_TRUE(stopSet.count(move.GetOld()) && stopSet.count(move.GetNew())) << seed;
    }
    for (const CFolderMove& move : moves.GetFolderMoves()) {
        EXPECT_TRUE(stopSet.count(move.GetOld()) && stopSet.count(move.GetNew())) << seed;
    }
}

TEST(MoveSteps, StopsOfRandomReorganisationsAndTheExamples) {
    const auto examples = Window::Examples();
    examples->ShowMoves(true);
    ExpectStopsOfTheTreeWithMoves(*examples, 0);
    std::size_t moved = 0;
    for (uint64_t seed = 1; seed <= 40 && !HasFailure(); ++seed) {
        const RandomPair pair = MakeRandomPair(seed);
        const Window window(pair.oldDesc, pair.newDesc);
        window.ShowMoves(true);
        moved += window.Model().GetMoves()->GetTopicMoves().size() +
                 window.Model().GetMoves()->GetFolderMoves().size();
        ExpectStopsOfTheTreeWithMoves(window, seed);
    }
    EXPECT_GT(moved, 40u);
}

TEST(MoveSteps, OnlyTheNewPlaceOfAMovedTopicStepsThroughItsChanges) {
    const auto window = Window::Examples();
    window->ShowMoves(true);
    window->Select({"Работа с файлами", "Поиск"});  // the old place
    ASSERT_NE(window->Form(), nullptr);
    EXPECT_EQ(window->Form()->GetMode(), IDC_MODE_MERGE);  // shown merged all the same
    EXPECT_EQ(window->Step(Qt::Key_F8), "Экспорт");
    EXPECT_EQ(window->Step(Qt::Key_F8, Qt::ShiftModifier), "Поиск");
    EXPECT_EQ(window->CurrentPath(), (std::vector<QString>{"Работа с файлами", "Поиск"}));
    EXPECT_EQ(window->Step(Qt::Key_F8, Qt::ShiftModifier), "TXT [ или UTF-8]");
}

TEST(MoveFilters, OnlyTheDifferencesKeepsTheMovesAndHidesWhatIsUnchangedInAMovedFolder) {
    const auto window = Window::Examples();
    window->ShowMoves(true);
    window->Key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(window->Tools().GetOnlyDifferencesAction()->isChecked());
    const std::vector<std::string> shown = {
        "Справка",     "  Устаревшее",       "    Печать",   "  Правка",
        "  Настройки", "    Шрифт",          "    Язык",     "  Редактирование",
        "    Поиск",   "  Работа с файлами", "    Форматы",  "      Графические",
        "        PNG", "      Текстовые",    "        CSV",  "        TXT",
        "    Поиск",   "    Экспорт",        "    Открытие", "  Язык",
        "  Лицензия",
    };
    EXPECT_EQ(DescribeShown(window->Tree()), shown);
    // The steps are the same with the filter: it hides no difference.
    window->Select({});
    std::vector<std::string> steps;
    for (std::size_t i = 0; i < kExampleStepsWithMoves.size(); ++i) {
        steps.push_back(window->Step(Qt::Key_F8));
    }
    EXPECT_EQ(steps, kExampleStepsWithMoves);
}

// A folder renamed with nothing else changed holds no difference: with only the
// differences it shows no button to open it.
TEST(MoveFilters, ARenamedFolderWithEqualContentsHoldsNothingToShow) {
    const Window window("root R\nfolder Old\n  topic A a\n    | x\n  topic B b\n    | y\n",
                        "root R\nfolder New\n  topic A a\n    | x\n  topic B b\n    | y\n");
    window.ShowMoves(true);
    window.Tools().SetOnlyDifferences(true);
    const QModelIndex renamed = window.Tree().ViewIndex(window.At({"New"}));
    ASSERT_TRUE(renamed.isValid());
    EXPECT_FALSE(window.Tree().model()->hasChildren(renamed));
    EXPECT_EQ(DescribeShown(window.Tree()), (std::vector<std::string>{"R", "  Old", "  New"}));
    window.Tools().SetOnlyDifferences(false);
    EXPECT_TRUE(window.Tree().model()->hasChildren(window.Tree().ViewIndex(window.At({"New"}))));
    window.Select({"New"});
    EXPECT_EQ(window.Status().GetBelowLabel()->text(), "В этой папке изменений нет");
}

TEST(MoveFilters, TheSearchOfTextsFindsAMovedTopicByEitherSideAtBothEnds) {
    const auto window = Window::Examples();
    window->Tools().OpenSearch();
    CTreeSearchBar& bar = *window->Tools().GetSearchBar();
    bar.GetTextsOption()->setChecked(true);
    bar.GetField()->setText(QString::fromUtf8("фразу"));  // only in the new text
    bar.Flush();
    EXPECT_EQ(DescribeShown(window->Tree()),
              (std::vector<std::string>{"Справка", "  Редактирование", "    Поиск"}));
    window->ShowMoves(true);
    // The old place shows the merged text too.
    EXPECT_EQ(DescribeShown(window->Tree()),
              (std::vector<std::string>{"Справка", "  Редактирование", "    Поиск",
                                        "  Работа с файлами", "    Поиск"}));
    EXPECT_EQ(bar.GetFoundLabel()->text(), "Найдено: 2");
}

TEST(MoveFilters, ExpandingTheChangesOpensTheWayToEveryEndOfAMove) {
    const auto window = Window::Examples();
    window->ShowMoves(true);
    window->Tools().GetExpandChangesAction()->trigger();
    const CDudadivTreeView& tree = window->Tree();
    for (const std::vector<QString>& open : {std::vector<QString>{"Настройки"},
                                             {"Редактирование"},
                                             {"Работа с файлами"},
                                             {"Работа с файлами", "Форматы"},
                                             {"Работа с файлами", "Форматы", "Текстовые"}}) {
        EXPECT_TRUE(tree.isExpanded(tree.ViewIndex(window->At(open)))) << open.back().toStdString();
    }
    for (const std::vector<QString>& closed : {std::vector<QString>{"Устаревшее"},
                                               {"Общие сведения"},
                                               {"Работа с файлами", "Форматы", "Графические"}}) {
        EXPECT_FALSE(tree.isExpanded(tree.ViewIndex(window->At(closed))))
            << closed.back().toStdString();
    }
}

// Enter on one end of a move reaches the other through the filters: a
// collapsed branch is opened; a search that hides the other end is closed.
TEST(MoveFilters, EnterReachesTheOtherEndBehindTheFilters) {
    const auto window = Window::Examples();
    window->ShowMoves(true);
    window->Tools().SetOnlyDifferences(true);
    window->Tree().collapseAll();
    window->Tree().expand(window->Tree().ViewIndex(window->Model().GetRootIndex()));
    window->Select({"Язык"});
    window->Tree().setFocus();
    window->Key(Qt::Key_Return);
    EXPECT_EQ(window->CurrentPath(), (std::vector<QString>{"Настройки", "Язык"}));
    EXPECT_TRUE(window->Tree().isExpanded(window->Tree().ViewIndex(window->At({"Настройки"}))));

    // A search for the old place's label hides the new one, which is in a
    // folder of another name.
    window->Tools().OpenSearch();
    CTreeSearchBar& bar = *window->Tools().GetSearchBar();
    bar.GetField()->setText(QString::fromUtf8("правка"));
    bar.Flush();
    ASSERT_EQ(DescribeShown(window->Tree()), (std::vector<std::string>{"Справка", "  Правка"}));
    window->Select({"Правка"});
    window->Tree().setFocus();
    window->Key(Qt::Key_Return);
    EXPECT_EQ(window->CurrentPath(), std::vector<QString>{"Редактирование"});
    EXPECT_FALSE(bar.isVisibleTo(&window->Frame()));
    EXPECT_EQ(window->Tree().GetFilter()->GetSearchResult(), nullptr);
    EXPECT_TRUE(window->Tools().GetOnlyDifferencesAction()->isChecked());  // kept
    EXPECT_EQ(window->Status().GetNoteLabel()->text(),
              "Поиск закрыт: другое место под него не подходило");
    EXPECT_EQ(AccessibleName(window->Status().GetNoteLabel()),
              window->Status().GetNoteLabel()->text());
    EXPECT_EQ(QApplication::focusWidget(), &window->Tree());
    // A search that shows both ends stays.
    window->Tools().OpenSearch();
    bar.GetField()->setText(QString::fromUtf8("язык"));
    bar.Flush();
    window->Select({"Язык"});
    window->Tree().setFocus();
    window->Key(Qt::Key_Return);
    EXPECT_EQ(window->CurrentPath(), (std::vector<QString>{"Настройки", "Язык"}));
    EXPECT_NE(window->Tree().GetFilter()->GetSearchResult(), nullptr);
}

}  // namespace
