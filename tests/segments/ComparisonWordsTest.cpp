// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/ComparisonWords.h"

#include <map>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "segments/TopicSegments.h"
#include "tests/tools/HelpTree.h"
#include "textdiff/WordTokens.h"

namespace {

using TestTrees::Node;

// `bytes` bytes of words with blanks between them, none at the end, and no
// sign that could end a sentence, so that the text is one segment of all its
// bytes. Texts of different letters share no byte but the blank.
std::string Words(std::size_t bytes, char letter) {
    std::string text;
    while (text.size() < bytes) {
        text += text.size() % 5 == 4 && text.size() + 1 < bytes ? ' ' : letter;
    }
    return text;
}

std::size_t WordsOf(const std::string& text) {
    return CountWords(text);
}

struct Pair {
    std::unique_ptr<IOLib::Help> oldHelp;
    std::unique_ptr<IOLib::Help> newHelp;
    CFolderDiff root;
    CMoves moves;
};

std::unique_ptr<Pair> Compare(const Node& oldTree, const Node& newTree, bool moves = false) {
    auto pair = std::make_unique<Pair>();
    pair->oldHelp = TestTrees::BuildHelp(oldTree);
    pair->newHelp = TestTrees::BuildHelp(newTree);
    CompareHelp(pair->oldHelp.get(), pair->newHelp.get(), pair->root);
    if (moves) {
        DetectMoves(*pair->oldHelp, *pair->newHelp, pair->root, pair->moves);
    }
    return pair;
}

std::size_t Band(WordBand band) {
    return static_cast<std::size_t>(band);
}

// Texts that keep the first n of their bytes and add m: 2n / (2n + m) alike.
TEST(ComparisonWords, CountsTheNewReleaseInBandsBySimilarity) {
    const struct {
        const char* why;
        std::size_t kept;
        std::size_t added;
        WordBand band;
    } kCases[] = {
        {"100 %: unchanged", 100, 0, WordBand::Unchanged},
        {"97 %", 97, 6, WordBand::Fuzzy95},
        {"95 %, the floor of its band", 95, 10, WordBand::Fuzzy95},
        {"94 %, the top of the next", 94, 12, WordBand::Fuzzy85},
        {"90 %", 90, 20, WordBand::Fuzzy85},
        {"80 %", 80, 40, WordBand::Fuzzy75},
        {"75 %", 75, 50, WordBand::Fuzzy75},
        {"60 %", 60, 80, WordBand::Fuzzy50},
        {"50 %, still a pair", 50, 100, WordBand::Fuzzy50},
        {"40 %: new, the old one deleted", 40, 120, WordBand::New},
    };
    for (const auto& c : kCases) {
        const std::string oldText = Words(c.kept, 'a');
        const std::string newText = oldText + Words(c.added, 'b');
        const auto pair = Compare({"", {}, {{"T", oldText}}}, {"", {}, {{"T", newText}}});
        const CComparisonWords words =
            CountComparisonWords(pair->root, pair->moves, CDiffOptions());

        CWordCounts expected;
        expected.words[Band(WordBand::Unchanged)] = 1;  // the title, "T"
        expected.segments[Band(WordBand::Unchanged)] = 1;
        expected.words[Band(c.band)] += WordsOf(newText);
        expected.segments[Band(c.band)] += 1;
        if (c.band == WordBand::New) {
            expected.deletedWords = WordsOf(oldText);
            expected.deletedSegments = 1;
        }
        EXPECT_EQ(words.total, expected) << c.why;
        EXPECT_EQ(words.rootTopics, expected) << c.why;
        EXPECT_TRUE(words.hasRootTopics);
        EXPECT_TRUE(words.folders.empty());
        EXPECT_EQ(words.total.NewReleaseWords(), 1 + WordsOf(newText)) << c.why;
    }
}

// Every state of the merged tree, each top-level folder a row of its own.
TEST(ComparisonWords, CountsEachTopLevelFolderAndTheWhole) {
    const std::string kept = Words(90, 'a');
    const std::string changed = kept + Words(20, 'b');  // 90 %
    const Node oldTree{"",
                       {{"Same", {}, {{"s one", "same text"}}},
                        {"Changed", {}, {{"c one", kept}, {"r gone", "removed words here"}}},
                        {"Removed", {{"Inner", {}, {{"i deep", "two words"}}}}, {}}},
                       {}};
    const Node newTree{"",
                       {{"Same", {}, {{"s one", "same text"}}},
                        {"Changed", {}, {{"c one", changed}, {"n new", "brand new words"}}},
                        {"Added", {}, {{"a one", "added text of five words"}}}},
                       {}};
    const auto pair = Compare(oldTree, newTree);
    const CComparisonWords words = CountComparisonWords(pair->root, pair->moves, CDiffOptions());

    ASSERT_EQ(words.folders.size(), 4u);
    EXPECT_FALSE(words.hasRootTopics);
    // Removed, unchanged, added, changed: the order of the merged tree.
    const struct {
        const char* name;
        MoveItemState state;
        std::uint64_t unchanged, fuzzy85, fresh, deleted;
    } kRows[] = {
        {"Removed", MoveItemState::Removed, 0, 0, 0, 4},  // "i", "deep", "two", "words"
        {"Same", MoveItemState::Same, 4, 0, 0, 0},
        {"Added", MoveItemState::Added, 0, 0, 7, 0},
        // "c one" kept; the text 90 % alike; "n new" and its text new; "r gone"
        // and its text deleted.
        {"Changed", MoveItemState::Changed, 2, WordsOf(changed), 5, 5},
    };
    CWordCounts sum;
    for (std::size_t row = 0; row < std::size(kRows); ++row) {
        const auto& r = kRows[row];
        const CFolderWords& folder = words.folders[row];
        EXPECT_EQ(folder.folder.GetItem().GetFolder()->name.View(), r.name);
        EXPECT_EQ(folder.folder.GetState(), r.state) << r.name;
        EXPECT_EQ(folder.counts.words[Band(WordBand::Unchanged)], r.unchanged) << r.name;
        EXPECT_EQ(folder.counts.words[Band(WordBand::Fuzzy85)], r.fuzzy85) << r.name;
        EXPECT_EQ(folder.counts.words[Band(WordBand::New)], r.fresh) << r.name;
        EXPECT_EQ(folder.counts.deletedWords, r.deleted) << r.name;
        EXPECT_EQ(CountItemWords(folder.folder, CDiffOptions()), folder.counts) << r.name;
        sum += folder.counts;
    }
    EXPECT_EQ(words.total, sum);
    EXPECT_EQ(CountItemWords(CMoveItem(CDiffItem::Root(pair->root), pair->moves), CDiffOptions()),
              words.total);
}

// With moves, a topic that moved counts as what it was, not as deleted and new.
TEST(ComparisonWords, CountsAMovedTopicAgainstItsOldForm) {
    const std::string text = Words(200, 'a');
    const std::string edited = text + Words(10, 'b');  // 97 %
    const Node oldTree{"", {{"From", {}, {{"m moved topic", text}, {"k kept", "x"}}}}, {}};
    const Node newTree{
        "", {{"From", {}, {{"k kept", "x"}}}, {"To", {}, {{"m moved topic", edited}}}}, {}};
    const auto plain = Compare(oldTree, newTree);
    const CComparisonWords without =
        CountComparisonWords(plain->root, plain->moves, CDiffOptions());
    EXPECT_EQ(without.total.deletedWords, 3 + WordsOf(text));
    EXPECT_EQ(without.total.words[Band(WordBand::New)], 3 + WordsOf(edited));

    const auto moved = Compare(oldTree, newTree, true);
    ASSERT_FALSE(moved->moves.IsEmpty());
    const CComparisonWords with = CountComparisonWords(moved->root, moved->moves, CDiffOptions());
    EXPECT_EQ(with.total.deletedWords, 0u);
    EXPECT_EQ(with.total.words[Band(WordBand::New)], 0u);
    EXPECT_EQ(with.total.words[Band(WordBand::Fuzzy95)], WordsOf(edited));
    EXPECT_EQ(with.total.words[Band(WordBand::Unchanged)], 3u + 3u);  // the titles, "x"
    EXPECT_EQ(with.total.NewReleaseWords(), without.total.NewReleaseWords());
}

}  // namespace

namespace {

// Enough topics for the count to run on the worker pool's threads: the sum is
// what counting the topics one by one gives.
TEST(ComparisonWords, CountsOnThreadsAsOneByOne) {
    const int kTopics = 6000;
    Node oldTree{"", {{"F", {}, {}}}, {}};
    Node newTree{"", {{"F", {}, {}}}, {}};
    for (int t = 0; t < kTopics; ++t) {
        const std::string key = "t" + std::to_string(t);
        const std::string text = Words(40 + t % 50, 'a') + "\r\n" + Words(t % 7, 'c');
        switch (t % 4) {
            case 0:  // unchanged
                oldTree.folders[0].topics.push_back({key, text});
                newTree.folders[0].topics.push_back({key, text});
                break;
            case 1:  // changed
                oldTree.folders[0].topics.push_back({key, text});
                newTree.folders[0].topics.push_back({key, text + Words(t % 9, 'b')});
                break;
            case 2:  // removed
                oldTree.folders[0].topics.push_back({key, text});
                break;
            default:  // added
                newTree.folders[0].topics.push_back({key, text});
                break;
        }
    }
    const auto pair = Compare(oldTree, newTree);
    const CComparisonWords words = CountComparisonWords(pair->root, pair->moves, CDiffOptions());

    CWordCounts oneByOne;
    std::map<std::string, const IOLib::Topic*> oldTopics;
    std::map<std::string, const IOLib::Topic*> newTopics;
    TestTrees::TopicsByPath(pair->oldHelp->root, "", oldTopics);
    TestTrees::TopicsByPath(pair->newHelp->root, "", newTopics);
    for (const auto& [path, topic] : oldTopics) {
        const auto partner = newTopics.find(path);
        AddTopicWords(oneByOne, topic, partner == newTopics.end() ? nullptr : partner->second,
                      CDiffOptions());
    }
    for (const auto& [path, topic] : newTopics) {
        if (!oldTopics.count(path)) {
            AddTopicWords(oneByOne, nullptr, topic, CDiffOptions());
        }
    }
    EXPECT_EQ(words.total, oneByOne);
    EXPECT_GT(words.total.deletedWords, 0u);
    EXPECT_GT(words.total.words[Band(WordBand::New)], 0u);
}

}  // namespace
