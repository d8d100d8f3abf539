// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compare/DiffWalk.h"
#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "compare/MoveWalk.h"
#include "iolib/Progress.h"
#include "tests/compare/RecordDump.h"
#include "tools/zhpdesc/HelpDescription.h"
#include "tools/zhpgen/MoveShapes.h"
#include "tools/zhpgen/Random.h"

namespace {

using IOLib::HelpFolder;
using IOLib::Topic;

std::string Place(const std::vector<std::string_view>& path, std::string_view label) {
    std::string out;
    for (std::string_view folder : path) {
        out += std::string(folder) + "/";
    }
    return out + std::string(label);
}

char Mark(DiffState state) {
    switch (state) {
        case DiffState::Removed:
            return '-';
        case DiffState::Added:
            return '+';
        case DiffState::Changed:
            return '~';
        default:
            return '=';
    }
}

// Every move, one a line: "topic OLD -> NEW N%" (with the merged title and
// text below when they differ) and "folder OLD -> NEW" with the comparison of
// the two folders below it, as marks and labels.
std::string DumpMoves(const CMoves& moves) {
    std::string out;
    for (const CFolderMove& move : moves.GetFolderMoves()) {
        out += "folder " + Place(move.GetOldPath(), move.GetOld()->name.View()) + " -> " +
               Place(move.GetNewPath(), move.GetNew()->name.View()) + "\n";
        WalkComparison(move.GetDiff(), [&](const CDiffItem& item, int depth) {
            if (depth == 0) {
                return;
            }
            const std::string_view label = item.IsFolder() ? item.GetFolder()->name.View()
                                                           : FirstWordOf(item.GetTopic()->title);
            out += std::string(2 * depth, ' ') + Mark(item.GetState()) + ' ' + std::string(label) +
                   (item.IsFolder() ? "/" : "") + "\n";
        });
    }
    for (const CTopicMove& move : moves.GetTopicMoves()) {
        out += "topic " + Place(move.GetOldPath(), FirstWordOf(move.GetOld()->title)) + " -> " +
               Place(move.GetNewPath(), FirstWordOf(move.GetNew()->title)) + " " +
               std::to_string(move.GetSimilarityPercent()) + "%\n";
        if (move.TextsDiffer()) {
            out += "  title " + DumpRegions(move.GetDiff().GetScript(TOPIC_FIELD_TITLE, {})) + "\n";
            out += "  text " + DumpRegions(move.GetDiff().GetScript(TOPIC_FIELD_TEXT, {})) + "\n";
        }
    }
    return out;
}

struct MoveCase {
    const char* name;
    const char* oldFile;
    const char* newFile;
    const char* moves;  // as DumpMoves writes them
};

// clang-format off
const MoveCase kMoveCases[] = {
    {"TopicMovedUnchanged",
     "folder A\n  topic t move\n    | body\nfolder B\n",
     "folder A\nfolder B\n  topic t move\n    | body\n",
     "topic A/t -> B/t 100%\n"},

    {"TopicMovedAndEdited",
     "folder A\n  topic t move\n    | abcdefgh\nfolder B\n",
     "folder A\nfolder B\n  topic t move\n    | abcXefgh\n",
     "topic A/t -> B/t 92%\n"
     "  title t move\n"
     "  text abc[-d-]{+X+}efgh\n"},

    {"TopicWithANewFirstWordStaysInPlace",
     "topic Intro to the program\n  | text\n",
     "topic Start to the program\n  | text\n",
     "topic Intro -> Start 87%\n"
     "  title [-In-]{+S+}t{+a+}r[-o-]{+t+} to the program\n"
     "  text text\n"},

    {"TopicMovedOutOfARemovedFolder",
     "folder Gone\n  topic t\n    | body\n",
     "topic t\n  | body\n",
     "topic Gone/t -> t 100%\n"},

    {"TheMostSimilarCandidateTakesThePlace",
     "topic a\n  | hello wide world\ntopic b\n  | hello world\n",
     "topic c\n  | hello world\n",
     "topic b -> c 91%\n"
     "  title [-b-]{+c+}\n"
     "  text hello world\n"},

    {"EqualCandidatesGoToTheEarlierOldTopic",
     "folder A\n  topic t\n    | same\nfolder B\n  topic t\n    | same\nfolder C\n",
     "folder A\nfolder B\nfolder C\n  topic t\n    | same\n",
     "topic A/t -> C/t 100%\n"},

    {"SimilarTieGoesToTheEarlierOldTopic",
     "topic x\n  | same\ntopic y\n  | same\nfolder F\n  topic s\n    | same\n",
     "folder G\n  topic s\n    | same\ntopic q\n  | same\n",
     "folder F -> G\n"
     "  = s\n"
     "topic x -> q 80%\n"
     "  title [-x-]{+q+}\n"
     "  text same\n"},

    {"FolderRenamedInPlace",
     "folder Old\n  topic a\n    | 1\n  topic b\n    | 2\n",
     "folder New\n  topic a\n    | 1\n  topic b\n    | 3\n",
     "folder Old -> New\n"
     "  = a\n"
     "  ~ b\n"},

    {"FolderMovedUnderAnotherParent",
     "folder P\n  folder F\n    folder Inner\n      topic i\n        | deep\n    topic a\n      | 1\n"
     "folder Q\n",
     "folder P\nfolder Q\n  folder F\n    folder Inner\n      topic i\n        | deep\n"
     "    topic a\n      | 1\n",
     "folder P/F -> Q/F\n"
     "  = Inner/\n"
     "    = i\n"
     "  = a\n"},

    {"TopicLeftInAPairedFolderMovesOn",
     "folder Old\n  topic a\n    | 1\n  topic b\n    | 2\n  topic c\n    | elsewhere\nfolder Keep\n",
     "folder New\n  topic a\n    | 1\n  topic b\n    | 2\nfolder Keep\n  topic c\n    | elsewhere\n",
     "folder Old -> New\n"
     "  - c\n"
     "  = a\n"
     "  = b\n"
     "topic Old/c -> Keep/c 100%\n"},

    {"FolderWithTooFewEqualTopicsIsNoMove",
     "folder X\n  topic a\n    | 1\n  topic b\n    | 2\n  topic c\n    | 3\n",
     "folder Y\n  topic a\n    | 1\n  topic d\n    | 4\n  topic e\n    | 5\n",
     "topic X/a -> Y/a 100%\n"},

    {"SimilarityOfExactlyHalfPairs",
     "topic p\n  | abcdefghijklmnopqrstuvwxy\n",
     "topic q\n  | abcdefghijklm012345678901\n",
     "topic p -> q 50%\n"
     "  title [-p-]{+q+}\n"
     "  text abcdefghijklm[-nopqrstuvwxy-]{+012345678901+}\n"},

    {"SimilarityJustUnderHalfDoesNotPair",
     "topic p\n  | abcdefghijklmnopqrstuvwxy\n",
     "topic q\n  | abcdefghijkl0123456789012\n",
     ""},

    {"NothingToPair",
     "topic a\n  | xxxx\nfolder F\n  topic f\n    | 1\n",
     "topic b\n  | yyyy\nfolder G\n  topic g\n    | 2\n",
     ""},

    // An empty text, or one that many topics share, is no evidence of its
    // own: such topics pair only where their folders correspond or their
    // neighbours moved with them, never across unrelated folders.
    {"EmptyTopicsOfOneTitleInUnrelatedFoldersStayApart",
     "folder Lab1\n  topic solution.md\n  topic lab1 Reading\n    | 0123456789\n"
     "folder Lab2\n  topic solution.md\n  topic lab2 Sorting\n    | abcdefghij\n"
     "folder Lab3\n  topic solution.md\n  topic lab3 Graphs\n    | ABCDEFGHIJ\n",
     "folder Week7\n  topic solution.md\n  topic w7 Parsing\n    | klmnopqrst\n"
     "folder Week8\n  topic solution.md\n  topic w8 Caching\n    | KLMNOPQRST\n"
     "folder Week9\n  topic solution.md\n  topic w9 Hashing\n    | !#$%&()*+,\n",
     ""},

    {"ATextThatManyShareIsNoEvidence",
     "folder Old\n  topic k1 Alpha\n    | See the section on setup for details.\n"
     "  topic k2 Beta\n    | See the section on setup for details.\n"
     "  topic k3 Gamma\n    | See the section on setup for details.\n"
     "  topic k4 Delta\n    | See the section on setup for details.\n"
     "  topic k5 Omega\n    | See the section on setup for details.\n",
     "folder New\n  topic m1 Sigma\n    | See the section on setup for details.\n"
     "  topic m2 Kappa\n    | See the section on setup for details.\n"
     "  topic m3 Theta\n    | See the section on setup for details.\n"
     "  topic m4 Lambda\n    | See the section on setup for details.\n"
     "  topic m5 Zeta\n    | See the section on setup for details.\n",
     ""},

    {"AnEmptyTopicRenamedInItsOwnFolderMoves",
     "folder F\n  topic solution.md\n  topic keep\n    | stays\n",
     "folder F\n  topic solution.txt\n  topic keep\n    | stays\n",
     "topic F/solution.md -> F/solution.txt 78%\n"
     "  title solution.[-md-]{+txt+}\n"
     "  text \n"},

    {"AnEmptyTopicMovesWithTheNeighboursBesideIt",
     "folder A\n  topic a first\n    | the first of three\n  topic e\n"
     "  topic b last\n    | the last of three\n"
     "folder P\n  topic p\n    | stays\n",
     "folder A\n"
     "folder B\n  topic q1\n    | one\n  topic q2\n    | two\n  topic q3\n    | three\n"
     "  topic q4\n    | four\n  topic a first\n    | the first of three\n  topic e\n"
     "  topic b last\n    | the last of three\n"
     "folder P\n  topic p\n    | stays\n",
     "topic A/a -> B/a 100%\n"
     "topic A/b -> B/b 100%\n"
     "topic A/e -> B/e 100%\n"},

    {"EmptyTopicsOfOneTitleMoveWithTheirFolders",
     "folder Lab1\n  topic solution.md\n  topic lab1 Reading\n    | files and streams\n"
     "folder Lab2\n  topic solution.md\n  topic lab2 Sorting\n    | bubbles and heaps\n",
     "folder Unit2\n  topic solution.md\n  topic lab2 Sorting\n    | bubbles and heaps\n"
     "folder Unit1\n  topic solution.md\n  topic lab1 Reading\n    | files and streams\n",
     "folder Lab1 -> Unit1\n"
     "  = solution.md\n"
     "  = lab1\n"
     "folder Lab2 -> Unit2\n"
     "  = solution.md\n"
     "  = lab2\n"},
};
// clang-format on

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

// Two files from their descriptions, compared and searched for moves; the
// files live as long as what the search found.
struct CSearched {
    CSearched(const std::string& oldFile, const std::string& newFile)
        : oldHelp(ParseHelpDescription(oldFile)), newHelp(ParseHelpDescription(newFile)) {
        CompareHelp(oldHelp.get(), newHelp.get(), root);
        DetectMoves(*oldHelp, *newHelp, root, moves);
    }
    std::unique_ptr<IOLib::Help> oldHelp;
    std::unique_ptr<IOLib::Help> newHelp;
    CFolderDiff root;
    CMoves moves;
};

// Letters with a blank about every `blankEvery` bytes.
std::string RandomLetters(CRandom& random, int length, int blankEvery) {
    std::string s;
    for (int i = 0; i < length; ++i) {
        s += char(random.Below(uint64_t(blankEvery)) == 0 ? ' ' : 'a' + random.Below(26));
    }
    return s;
}

class MoveDetectionTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveDetectionTest, FindsTheMovesAndLeavesTheComparisonAsItIs) {
    const MoveCase& c = GetParam();
    auto oldHelp = ParseHelpDescription(c.oldFile);
    auto newHelp = ParseHelpDescription(c.newFile);
    CFolderDiff root;
    CompareHelp(oldHelp.get(), newHelp.get(), root);
    const std::string before = DumpRecord(root, *oldHelp, *newHelp);
    CMoves moves;
    DetectMoves(*oldHelp, *newHelp, root, moves);
    EXPECT_EQ(DumpMoves(moves), c.moves);
    EXPECT_EQ(DumpRecord(root, *oldHelp, *newHelp), before);
    for (const CTopicMove& move : moves.GetTopicMoves()) {
        EXPECT_EQ(moves.FindFrom(move.GetOld()), &move);
        EXPECT_EQ(moves.FindTo(move.GetNew()), &move);
    }
    for (const CFolderMove& move : moves.GetFolderMoves()) {
        EXPECT_EQ(moves.FindFrom(move.GetOld()), &move);
        EXPECT_EQ(moves.FindTo(move.GetNew()), &move);
        EXPECT_EQ(move.GetDiff().m_group, move.GetOld());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MoveDetectionTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DetectMovesTest, EmptiesAnEarlierResult) {
    auto a = ParseHelpDescription("folder A\n  topic t\n    | x\nfolder B\n");
    auto b = ParseHelpDescription("folder A\nfolder B\n  topic t\n    | x\n");
    CFolderDiff root;
    CompareHelp(a.get(), b.get(), root);
    CMoves moves;
    DetectMoves(*a, *b, root, moves);
    ASSERT_EQ(moves.GetTopicMoves().size(), 1u);
    CompareHelp(a.get(), a.get(), root);
    DetectMoves(*a, *a, root, moves);
    EXPECT_TRUE(moves.IsEmpty());
    EXPECT_EQ(moves.FindFrom(a->root.subfolders.GetAt(0)->topics.GetAt(0)), nullptr);
}

}  // namespace

namespace {

std::string WalkWithMoves(const CFolderDiff& root, const CMoves& moves) {
    static constexpr char kMarks[] = {'=', '-', '+', '~', '%', '<', '>'};  // by MoveItemState
    static_assert(std::size(kMarks) == kMoveItemStateCount);
    std::string out;
    WalkComparisonWithMoves(root, moves, [&](const CMoveItem& item, int depth) {
        const CDiffItem& d = item.GetItem();
        out += std::string(2 * depth, ' ') + kMarks[static_cast<int>(item.GetState())] + ' ';
        out += d.IsFolder() ? std::string(d.GetFolder()->name.View()) + "/"
                            : std::string(FirstWordOf(d.GetTopic()->title));
        out += "\n";
    });
    return out;
}

// The merged tree with moves: each end at its place, a moved folder's contents
// at the new place only, moved topics inside removed and moved folders too.
TEST(MoveWalkTest, ShowsEachEndOfAMoveAtItsPlace) {
    const CSearched searched(
        "folder Guide\n  folder Basics\n    topic b1\n      | one\n    topic b2\n      | two\n"
        "  topic g\n    | guide\n  topic away\n    | to the end\n"
        "folder Gone\n  topic t\n    | kept text\n  topic u\n    | zzz\nfolder Same\n",
        "folder Manual\n  folder Basics\n    topic b1\n      | one\n    topic b2\n      | 2\n"
        "  topic g\n    | guide\n"
        "folder Same\n  topic t\n    | kept text\n"
        "topic away\n  | to the end\n");
    EXPECT_EQ(WalkWithMoves(searched.root, searched.moves),
              "~ /\n"
              "  < Guide/\n"
              "  - Gone/\n"
              "    < t\n"
              "    - u\n"
              "  > Manual/\n"
              "    ~ Basics/\n"
              "      = b1\n"
              "      ~ b2\n"
              "    < away\n"
              "    = g\n"
              "  ~ Same/\n"
              "    > t\n"
              "  > away\n");
}

}  // namespace

namespace {

// Many candidates, so that sketches choose which pairs are diffed: every
// edited copy is still found, with its own original, and no unrelated text.
TEST(DetectMovesTest, SketchesFindEveryEditedCopyAmongManyCandidates) {
    CRandom random(7);
    auto text = [&random](int length) { return RandomLetters(random, length, 5); };
    constexpr int kTopics = 300;
    constexpr int kCopies = 100;
    std::string oldFile;
    std::string newFile;
    for (int i = 0; i < kTopics; ++i) {
        const std::string original = text(200 + int(random.Below(200)));
        oldFile += "topic a" + std::to_string(i) + "\n  | " + original + "\n";
        std::string other = i < kCopies ? original : text(200 + int(random.Below(200)));
        if (i < kCopies) {
            for (int edit = 0; edit < 3; ++edit) {
                other[1 + random.Below(other.size() - 2)] = '-';
            }
        }
        newFile += "topic b" + std::to_string(i) + "\n  | " + other + "\n";
    }
    const CSearched searched(oldFile, newFile);
    const CMoves& moves = searched.moves;
    ASSERT_EQ(moves.GetTopicMoves().size(), std::size_t(kCopies));
    for (const CTopicMove& move : moves.GetTopicMoves()) {
        EXPECT_EQ(FirstWordOf(move.GetOld()->title).substr(1),
                  FirstWordOf(move.GetNew()->title).substr(1));
        EXPECT_TRUE(move.TextsDiffer());
    }
}

// So many candidates that the prints, the bucketing and the sorts of the
// sketch values and the keeping of candidates run on threads: the equal and
// the edited copies are still found, each with its own original. (Under the
// sanitizers this is the run that checks them.)
TEST(DetectMovesTest, ManyCandidatesTakeTheThreadedStepsAndFindEveryCopy) {
    CRandom random(11);
    auto text = [&random](int length) { return RandomLetters(random, length, 6); };
    constexpr int kTopics = 17000;
    constexpr int kCopies = 40;  // edited ones, and as many equal ones
    constexpr int kEvery = kTopics / kCopies;
    // The new topics are in a folder, so that an equal copy keeps its title.
    std::string oldFile;
    std::string newFile = "folder moved\n";
    for (int i = 0; i < kTopics; ++i) {
        const std::string original = text(100 + int(random.Below(100)));
        oldFile += "topic a" + std::to_string(i) + "\n  | " + original + "\n";
        const bool copied = i % kEvery == 0 || i % kEvery == kEvery / 2;
        std::string other = copied ? original : text(100 + int(random.Below(100)));
        if (i % kEvery == 0) {
            other[1 + random.Below(other.size() - 2)] = '-';
        }
        newFile += "  topic " + std::string(copied ? "a" : "b") + std::to_string(i) + "\n    | " +
                   other + "\n";
    }
    const CSearched searched(oldFile, newFile);
    const CMoves& moves = searched.moves;
    ASSERT_EQ(moves.GetTopicMoves().size(), std::size_t(2 * kCopies));
    int edited = 0;
    for (const CTopicMove& move : moves.GetTopicMoves()) {
        EXPECT_EQ(FirstWordOf(move.GetOld()->title).substr(1),
                  FirstWordOf(move.GetNew()->title).substr(1));
        edited += move.TextsDiffer() ? 1 : 0;
    }
    EXPECT_EQ(edited, kCopies);
}

}  // namespace

namespace {

// Edited copies of texts of other kinds among many unrelated ones: prose
// (words of a vocabulary, a few often, most seldom) with every fifth word
// another, or with a tenth of the words dropped and as many inserted, and a
// text without a blank (a dump of hex digits) with a few bytes changed. The
// sketches find nearly every copy, each with its own original; which ones
// depends on how the words fall into the sketch's ranges.
struct CEditedTexts {
    const char* name;
    std::string (*make)(CRandom& random);
    std::string (*edit)(CRandom& random, std::string text);
    std::size_t fewestFound;  // of 100
};

const std::vector<std::string>& Words() {
    static const std::vector<std::string> words = [] {
        CRandom random(5);
        std::vector<std::string> made;
        for (int i = 0; i < 1000; ++i) {
            std::string word;
            for (uint64_t letters = 2 + random.Below(8); letters > 0; --letters) {
                word += char('a' + random.Below(26));
            }
            made.push_back(word);
        }
        return made;
    }();
    return words;
}

// Words drawn as in prose: a few often, most seldom.
const std::string& AWord(CRandom& random) {
    const double u = double(random.Below(1 << 20)) / double(1 << 20);
    return Words()[std::size_t(u * u * u * double(Words().size()))];
}

std::string Prose(CRandom& random) {
    std::string text;
    for (uint64_t words = 40 + random.Below(40); words > 0; --words) {
        text += AWord(random) + (random.Below(8) == 0 ? ". " : " ");
    }
    return text;
}

std::string WordsInsertedAndDropped(CRandom& random, std::string text) {
    std::string edited;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const uint64_t dice = random.Below(10);
        if (dice != 0) {
            edited += text.substr(at, end - at) + ' ';
        }
        if (dice == 1) {
            edited += AWord(random) + ' ';
        }
        at = end + 1;
    }
    return edited;
}

std::string EveryFifthWordAnother(CRandom& random, std::string text) {
    std::string edited;
    int word = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        edited += ++word % 5 == 0 ? AWord(random) : text.substr(at, end - at);
        edited += ' ';
        at = end + 1;
    }
    return edited;
}

std::string HexDump(CRandom& random) {
    std::string text;
    for (uint64_t digits = 200 + random.Below(200); digits > 0; --digits) {
        text += "0123456789abcdef"[random.Below(16)];
    }
    return text;
}

std::string ThreeBytesChanged(CRandom& random, std::string text) {
    for (int edit = 0; edit < 3; ++edit) {
        text[random.Below(text.size())] = '-';
    }
    return text;
}

const CEditedTexts kEditedTexts[] = {
    {"ProseWithWordsReplaced", Prose, EveryFifthWordAnother, 90},
    {"ProseWithWordsInsertedAndDropped", Prose, WordsInsertedAndDropped, 95},
    {"TextWithoutBlanks", HexDump, ThreeBytesChanged, 100},
};

class SketchedMovesTest : public ::testing::TestWithParam<CEditedTexts> {};

TEST_P(SketchedMovesTest, FindEveryEditedCopyWithItsOriginal) {
    CRandom random(9);
    constexpr int kTopics = 300;
    constexpr int kCopies = 100;
    std::string oldFile;
    std::string newFile;
    for (int i = 0; i < kTopics; ++i) {
        const std::string original = GetParam().make(random);
        oldFile += "topic a" + std::to_string(i) + "\n  | " + original + "\n";
        const std::string other =
            i < kCopies ? GetParam().edit(random, original) : GetParam().make(random);
        newFile += "topic b" + std::to_string(i) + "\n  | " + other + "\n";
    }
    const CSearched searched(oldFile, newFile);
    const CMoves& moves = searched.moves;
    EXPECT_GE(moves.GetTopicMoves().size(), GetParam().fewestFound);
    for (const CTopicMove& move : moves.GetTopicMoves()) {
        const std::string number(FirstWordOf(move.GetOld()->title).substr(1));
        EXPECT_EQ(number, FirstWordOf(move.GetNew()->title).substr(1));
        EXPECT_LT(std::stoi(number), kCopies);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SketchedMovesTest, ::testing::ValuesIn(kEditedTexts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Boilerplate: thousands of topics that share one template and their own
// number, each moved to another folder with one word replaced. The stretch
// that sets each apart (the number) is enough: nearly every pair is found,
// each with its own original.
TEST(DetectMovesTest, FindsNearIdenticalBoilerplateByWhatSetsEachApart) {
    TemplateOptions options;
    options.topics = 5000;
    options.folders = 50;
    const HelpPair pair = MakeTemplatePair(options);
    CFolderDiff root;
    CompareHelp(pair.oldHelp.get(), pair.newHelp.get(), root);
    CMoves moves;
    DetectMoves(*pair.oldHelp, *pair.newHelp, root, moves);
    EXPECT_GE(moves.GetTopicMoves().size(), options.topics * 95 / 100);
    for (const CTopicMove& move : moves.GetTopicMoves()) {
        EXPECT_EQ(move.GetOld()->number, move.GetNew()->number) << move.GetOld()->title.View();
        EXPECT_TRUE(move.TextsDiffer());
    }
}

// Cancelled before it starts, every kind of search stops at its first check,
// by throwing, and keeps nothing it found.
struct CCancelCase {
    const char* name;
    HelpPair (*make)();
};

HelpPair ChainPair() {
    ChainOptions options;
    options.chains = 30;
    options.depth = 10;
    return MakeChainPair(options);
}
HelpPair TemplatePair() {
    TemplateOptions options;
    options.topics = 300;
    return MakeTemplatePair(options);
}
HelpPair FolderPair() {
    return {ParseHelpDescription("folder Old\n  topic a\n    | 1\n  topic b\n    | 2\n"),
            ParseHelpDescription("folder New\n  topic a\n    | 1\n  topic b\n    | 3\n")};
}

const CCancelCase kCancelCases[] = {
    {"EqualTopicsInChainsOfFolders", ChainPair},
    {"SimilarTopicsThroughSketches", TemplatePair},
    {"AFolderMove", FolderPair},
};

void PrintTo(const CCancelCase& c, std::ostream* os) {
    *os << c.name;
}

class CancelledSearchTest : public ::testing::TestWithParam<CCancelCase> {};

TEST_P(CancelledSearchTest, ThrowsAndKeepsNothing) {
    const HelpPair pair = GetParam().make();
    CFolderDiff root;
    CompareHelp(pair.oldHelp.get(), pair.newHelp.get(), root);
    CMoves moves;
    DetectMoves(*pair.oldHelp, *pair.newHelp, root, moves);
    ASSERT_FALSE(moves.IsEmpty());  // there is something to find
    IOLib::CProgress progress;
    progress.Cancel();
    const IOLib::CProgressScope watched(progress);
    EXPECT_THROW(DetectMoves(*pair.oldHelp, *pair.newHelp, root, moves), IOLib::CCancelled);
    EXPECT_TRUE(moves.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, CancelledSearchTest, ::testing::ValuesIn(kCancelCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
