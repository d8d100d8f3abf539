// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/ItemKeyText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "compare/Matching.h"
#include "review/ContentKey.h"
#include "review/ReviewMarks.h"
#include "tests/tools/HelpTree.h"

namespace {

using TestTrees::Node;

// Compares small help trees built in memory and checks the text keys given to the items of the
// result. Compare builds both files and fills root, ForEachItemKey walks root and hands out keys
// with a difference flag, and Keys gathers these to be held against fixed lists. The same keys,
// read by ParseItemKey or used to set marks for CountReviewed, must lead back to the same items.
// The last test covers ContentKeyOf, which identifies a whole file by its contents.
struct Compared {
    std::unique_ptr<IOLib::Help> oldHelp;
    std::unique_ptr<IOLib::Help> newHelp;
    // Declared last, so it is destroyed before the two files it was compared from.
    CFolderDiff root;
};

std::unique_ptr<Compared> Compare(const Node& oldTree, const Node& newTree) {
    auto pair = std::make_unique<Compared>();
    pair->oldHelp = TestTrees::BuildHelp(oldTree);
    pair->newHelp = TestTrees::BuildHelp(newTree);
    CompareHelp(pair->oldHelp.get(), pair->newHelp.get(), pair->root);
    return pair;
}

// A folder and a topic of one label, a label with "/" in it, and every state.
const Node kOld{"",
                {{"Same", {}, {{"k one", "x"}, {"m two", "y"}}},
                 {"A/B", {}, {{"t old", "1"}}},
                 {"Gone", {{"Inner", {}, {{"i", "deep"}}}}, {}}},
                {{"Same", "a topic named as a folder"}, {"r removed", "r"}}};
// Against kOld, "Same" is unchanged, "A/B" stays but its topic "t" has another title and text,
// "Gone" and "r" exist only in the old file, "Fresh" and "a" only in the new one.
const Node kNew{"",
                {{"Same", {}, {{"k one", "x"}, {"m two", "y"}}},
                 {"A/B", {}, {{"t new", "2"}}},
                 {"Fresh", {}, {{"n", "new"}}}},
                {{"Same", "a topic named as a folder"}, {"a added", "a"}}};

// Copies the keys into strings of its own, so the list can outlive the walk and the comparison, as
// it does when a test passes a temporary.
std::vector<std::pair<std::string, bool>> Keys(const Compared& pair) {
    std::vector<std::pair<std::string, bool>> keys;
    ForEachItemKey(pair.root, [&](const CDiffItem&, const CItemKeyWalk& at) {
        keys.emplace_back(at.key, at.difference);
    });
    return keys;
}

TEST(ItemKeyText, NamesEveryItemOnceAndTheSameEachTime) {
    const auto pair = Compare(kOld, kNew);
    // The key of a topic is the part of its title before the blank: "k one" gives T0:k. F and T
    // keep the folder "Same" apart from the topic "Same". The slash in "A/B" is escaped, so it
    // cannot be taken for the separator between steps. That folder is in both files and is flagged
    // false although its topic differs, while "Gone" and "Fresh", each in one file, are flagged
    // true.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"F0:Gone", true},
        {"F0:Gone/F0:Inner", true},
        {"F0:Gone/F0:Inner/T0:i", true},
        {"F0:Same", false},
        {"F0:Same/T0:k", false},
        {"F0:Same/T0:m", false},
        {"F0:Fresh", true},
        {"F0:Fresh/T0:n", true},
        {"F0:A\\/B", false},
        {"F0:A\\/B/T0:t", true},
        {"T0:r", true},
        {"T0:Same", false},
        {"T0:a", true},
    };
    EXPECT_EQ(Keys(*pair), expected);
    // The same files compared again, or read into other objects, give the same keys.
    EXPECT_EQ(Keys(*Compare(kOld, kNew)), expected);

    // Equal files: every item is unchanged and has its key.
    const Node same{"", {{"Same", {}, {{"k one", "x"}, {"m two", "y"}}}}, {{"Same", "t"}}};
    std::vector<std::string> keys;
    std::vector<std::string> paths;
    ForEachItemKey(Compare(same, same)->root, [&](const CDiffItem&, const CItemKeyWalk& at) {
        keys.push_back(at.key);
        paths.push_back(at.path);
    });
    EXPECT_EQ(keys,
              (std::vector<std::string>{"F0:Same", "F0:Same/T0:k", "F0:Same/T0:m", "T0:Same"}));
}

TEST(ItemKeyText, StepOfAnItemAgreesWithTheWalk) {
    // Three topics of the key "k".
    const Node tree{"", {}, {{"k one", "1"}, {"k two", "2"}, {"j", "3"}, {"k three", "4"}}};
    // Every text is edited, so no topic has an exact counterpart on the other side.
    const Node edited{"", {}, {{"k one", "1!"}, {"k two", "2!"}, {"j", "3!"}, {"k three", "4!"}}};
    const auto pair = Compare(tree, edited);
    const CDiffItem root = CDiffItem::Root(pair->root);
    std::vector<std::string> fromSteps;
    // The trees have no folders, so the children of the root are all the items there are. A path
    // of one step is then the whole key, and the two lists can be compared in order.
    root.ForEachChild([&](const CDiffItem& child) {
        const CItemStep step = StepOf(root, child);
        fromSteps.push_back(MakeItemKey(std::span(&step, 1)));
    });
    std::vector<std::string> fromWalk;
    for (const auto& [key, difference] : Keys(*pair)) {
        fromWalk.push_back(key);
    }
    EXPECT_EQ(fromSteps, fromWalk);
    // Topics of one key pair up as the matching pairs them; each has a key of its own.
    EXPECT_EQ(std::set<std::string>(fromWalk.begin(), fromWalk.end()).size(), fromWalk.size());
    // Four topics a side make at least four items, and more if some stay unpaired: three pairs and
    // one left over on each side would make five.
    EXPECT_GE(fromWalk.size(), 4u);
}

// A key reads back into the steps it was written from, and nothing else reads
// as a key, so that a key from a file that no walk writes finds no item.
TEST(ItemKeyText, ReadsBackExactlyTheKeysItWrites) {
    const auto pair = Compare(kOld, kNew);
    // Reused for every key, so each parse must replace the steps of the one before; leftovers
    // would show in the key rebuilt below.
    ItemKeyPath steps;
    for (const auto& [key, difference] : Keys(*pair)) {
        ASSERT_TRUE(ParseItemKey(key, steps)) << key;
        std::vector<CItemStep> views;
        for (const CItemKey& step : steps) {
            views.push_back(step.Step());
        }
        EXPECT_EQ(MakeItemKey(views), key);
    }
    // Without the C++ escapes this is F0:A\/B/T4294967295:t\\/F0:/T0:a:b. The doubled backslash
    // stands for one, so the slash after it does separate steps. 4294967295 is the largest 32-bit
    // number, an empty label is valid after the colon, and only the first colon of a step ends the
    // number, which leaves "a:b" as a label.
    ASSERT_TRUE(ParseItemKey("F0:A\\/B/T4294967295:t\\\\/F0:/T0:a:b", steps));
    EXPECT_EQ(
        steps,
        (ItemKeyPath{
            {true, "A/B", 0}, {false, "t\\", 4294967295u}, {true, "", 0}, {false, "a:b", 0}}));

    // Each row is a near miss of the form: F or T, a plain decimal number, a colon, a label.
    // Refusing "F00:a" beside "F0:a" leaves one spelling for each number, so a step cannot be
    // written as two different keys.
    const struct {
        const char* text;
        const char* why;
    } kNotKeys[] = {
        {"", "no step at all"},
        {"*", "the window's key of the root"},
        {"F0", "no label"},
        {"F0a", "no mark before the label"},
        {"X0:a", "no kind"},
        {"f0:a", "a kind in lower case"},
        {"F:a", "no occurrence"},
        {"F00:a", "a leading zero"},
        {"F01:a", "a leading zero"},
        {"F-1:a", "a sign"},
        {"F+1:a", "a sign"},
        {"F 1:a", "a blank"},
        {"F4294967296:a", "beyond 32 bits"},
        {"F0:a/", "an empty step at the end"},
        {"/F0:a", "an empty step at the start"},
        {"F0:a//T0:b", "an empty step between"},
        {"F0:a/T0", "a step without a label after one with"},
        {"F0:a\\", "a backslash at the end"},
        {"F0:a\\b", "a backslash before anything but a slash or a backslash"},
    };
    for (const auto& notKey : kNotKeys) {
        EXPECT_FALSE(ParseItemKey(notKey.text, steps)) << notKey.why << ": " << notKey.text;
    }
}

TEST(ItemKeyText, CountsTheReviewByTheTopicsThatDiffer) {
    const auto pair = Compare(kOld, kNew);
    // The total comes from the comparison and the first number from the marks, so with no marks
    // set it is 0 of 5.
    CReviewMarks marks;
    // Differing topics: i (in Gone), n (in Fresh), t, r, a.
    EXPECT_EQ(CountReviewed(pair->root, marks), (CReviewProgress{0, 5}));
    marks.SetChecked("T0:r", true);
    marks.SetChecked("F0:Gone/F0:Inner/T0:i", true);
    EXPECT_EQ(CountReviewed(pair->root, marks), (CReviewProgress{2, 5}));
    // Folders, unchanged topics and notes count nothing of their own.
    marks.SetChecked("F0:Fresh", true);
    marks.SetChecked("F0:Same/T0:k", true);
    marks.SetNote("F0:A\\/B/T0:t", "a note is no check");
    // Still 2, for T0:r and the topic in Gone/Inner: T0:t has only a note, and the two new checks
    // are on a folder and on an unchanged topic.
    EXPECT_EQ(CountReviewed(pair->root, marks), (CReviewProgress{2, 5}));
    marks.SetChecked("T0:r", false);
    // Removing a check lowers the first number only; the five differing topics remain.
    EXPECT_EQ(CountReviewed(pair->root, marks), (CReviewProgress{1, 5}));
}

TEST(ContentKey, FollowsTheContentsNotTheObjects) {
    const auto a = TestTrees::BuildHelp(kOld);
    const auto b = TestTrees::BuildHelp(kOld);
    EXPECT_EQ(ContentKeyOf(*a), ContentKeyOf(*b));
    EXPECT_NE(ContentKeyOf(*a), ContentKeyOf(*TestTrees::BuildHelp(kNew)));
    // One byte of one text, a name moved between folders, a topic's number.
    Node edited = kOld;
    edited.folders[0].topics[0].second = "X";
    EXPECT_NE(ContentKeyOf(*a), ContentKeyOf(*TestTrees::BuildHelp(edited)));
    Node joined = kOld;
    // The title "k one" and the text "x" become "k onex" and an empty text. Run together, both
    // give the same bytes, so the key has to depend on where the title ends.
    joined.folders[0].topics[0] = {"k onex", ""};
    EXPECT_NE(ContentKeyOf(*a), ContentKeyOf(*TestTrees::BuildHelp(joined)));
    auto renumbered = TestTrees::BuildHelp(kOld);
    renumbered->root.topics.GetAt(0)->number = 7;
    EXPECT_NE(ContentKeyOf(*a), ContentKeyOf(*renumbered));

    CContentKey back;
    ASSERT_TRUE(CContentKey::FromHex(ContentKeyOf(*a).ToHex(), back));
    EXPECT_EQ(back, ContentKeyOf(*a));
    // Four digits are too few, since a key is written with 32; the next string has the right
    // length, but G is no hexadecimal digit.
    EXPECT_FALSE(CContentKey::FromHex("0123", back));
    EXPECT_FALSE(CContentKey::FromHex(std::string(32, 'G'), back));
}

}  // namespace
