// SPDX-License-Identifier: GPL-3.0-or-later
// The filters of a session (only the differences, a search of the tree) and
// the current item they keep, as tables: no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionFixture.h"
#include "compare/Matching.h"
#include "tests/support/EveryStateHelp.h"

namespace {

using sessiontest::Act;
using sessiontest::CRecorder;
using sessiontest::CSessionOf;
using sessiontest::Shown;

const char* const kOld = kEveryStateOld;
const char* const kNew = kEveryStateNew;

const std::vector<std::string> kWholeTree = {
    "Root",      "  Gone", "    InGone", "  Kept", "    K", "  Added", "    A1",
    "  Changed", "    C2", "    C1",     "  TR",   "  TS",  "  TA",    "  TC",
};

TEST(SessionFilters, OnlyTheDifferencesHidesTheUnchangedAndGivesTheWholeTreeBack) {
    CSessionOf fixture(kOld, kNew);
    CComparisonSession& session = fixture.session;
    EXPECT_EQ(Shown(session), kWholeTree);
    CRecorder told(session);
    Act(session, "only on");
    EXPECT_EQ(Shown(session),
              (std::vector<std::string>{"Root", "  Gone", "    InGone", "  Added", "    A1",
                                        "  Changed", "    C1", "  TR", "  TA", "  TC"}));
    EXPECT_EQ(told.Take(), (std::vector<std::string>{"filters"}));
    Act(session, "only off");
    EXPECT_EQ(Shown(session), kWholeTree);
}

struct Step {
    const char* step;
    const char* position;
};

void RunSteps(const std::vector<Step>& steps) {
    CSessionOf fixture(kOld, kNew);
    for (const Step& step : steps) {
        ASSERT_EQ(Act(fixture.session, step.step), step.position) << "at " << step.step;
    }
}

// The current item stays where the filters show it; else its nearest shown
// folder is current, and the item itself again when it shows again, unless
// the user chose another meanwhile.
TEST(SessionFilters, TheCurrentItemGivesWayAndComesBack) {
    RunSteps({
        {"select C1", "C1"},
        {"only on", "C1"},
        {"only off", "C1"},
        {"select C2", "C2"},
        {"only on", "Changed"},
        {"only off", "C2"},
        {"select TS", "TS"},
        {"only on", "Root"},
        {"select TA", "TA"},  // chosen meanwhile
        {"only off", "TA"},
        {"select K", "K"},
        {"find tc", "Root"},  // neither K nor Kept is a match or holds one
        {"only on", "Root"},
        {"find", "Root"},  // K is unchanged: still hidden
        {"only off", "K"},
    });
}

TEST(SessionFilters, ASearchKeepsTheMatchesAndTheWayToThem) {
    CSessionOf fixture(kOld, kNew);
    CComparisonSession& session = fixture.session;
    const struct {
        const char* step;
        std::vector<std::string> shown;
        std::size_t matches;
    } cases[] = {
        {"find c1", {"Root", "  Changed", "    C1"}, 1},  // case does not matter
        {"find a", {"Root", "  Added", "    A1", "  Changed", "  TA"}, 4},
        {"only on", {"Root", "  Added", "    A1", "  Changed", "  TA"}, 4},
        {"find k", {"Root"}, 0},  // only unchanged items hold a k
        {"only off", {"Root", "  Kept", "    K"}, 2},
        {"find zzz", {"Root"}, 0},
        {"find", kWholeTree, 0},
    };
    for (const auto& c : cases) {
        Act(session, c.step);
        EXPECT_EQ(Shown(session), c.shown) << c.step;
        const CSearchResult* result = session.GetFilter().GetSearchResult();
        EXPECT_EQ(result ? result->GetMatchCount() : 0u, c.matches) << c.step;
    }
    // A query no byte can show matches nothing, and is a search all the same.
    session.SetSearch(CSearchQuery{"", false, SearchScope::Labels});
    EXPECT_EQ(Shown(session), std::vector<std::string>{"Root"});
}

TEST(SessionFilters, MatchesAreSelectedInTreeOrderGoingRound) {
    RunSteps({
        {"match next", "- !"},  // no search: nothing to go to
        {"find c", "-"},
        {"match next", "Changed"},
        {"match next", "C2"},  // unchanged topics come before the changed ones
        {"match next", "C1"},
        {"match next", "TC"},
        {"match next", "Changed wrapped"},
        {"match previous", "TC wrapped"},
        {"match previous", "C1"},
        {"find tc", "Root"},
        {"match next", "TC"},
        {"match next", "TC"},  // the one match: it stays, without going round
    });
}

// A search of the texts goes through the hits inside a topic before the next
// one, in the order the mode shows them: merged, a hit in text both sides keep
// is one hit.
TEST(SessionFilters, TheHitsInsideATopicComeBeforeTheNextMatch) {
    CSessionOf fixture(
        "root R\ntopic A alpha\n  | one two one\ntopic B beta\n  | two\n"
        "topic C gamma\n  | x one\n",
        "root R\ntopic A alpha\n  | one three one\ntopic B beta\n  | two\n"
        "topic C gamma\n  | x one\n");
    const struct {
        const char* step;
        const char* position;
    } steps[] = {
        {"find texts one", "-"},
        {"match next", "C <text new 2>"},  // unchanged topics come before the changed ones
        {"match next", "A <text new 0>"},  // kept by the merged text: the new text's
        {"match next", "A <text new 10>"},
        {"match next", "C <text new 2> wrapped"},
        {"match next", "A <text new 0>"},
        {"mode old", "A"},  // the old text shows its own hits
        {"match next", "A <text old 0>"},
        {"match next", "A <text old 8>"},
        {"mode new", "A"},
        {"match previous", "A <text new 10>"},
        {"select B", "B"},                              // a chosen topic without hits
        {"match previous", "A <text new 10> wrapped"},  // entered at its last hit
        {"find texts alpha", "A"},
        {"match next", "A <title new 2>"},
        {"find a", "A"},  // the labels hold no hits
        {"match next", "A"},
    };
    for (const auto& step : steps) {
        ASSERT_EQ(Act(fixture.session, step.step), step.position) << "at " << step.step;
    }
}

TEST(SessionFilters, TheFoldersOnTheWayToTheChangesAndToTheMatches) {
    CSessionOf fixture(kOld, kNew);
    CComparisonSession& session = fixture.session;
    const auto labels = [&](const std::vector<ItemNode>& nodes) {
        std::vector<std::string> found;
        for (const ItemNode node : nodes) {
            found.push_back(sessiontest::LabelOf(session.GetTree().GetItem(node)));
        }
        return found;
    };
    // Folders of one side are a change themselves: the steps do not look in.
    EXPECT_EQ(labels(session.FoldersOnTheWayToChanges()),
              (std::vector<std::string>{"Root", "Changed"}));
    Act(session, "find 1");
    EXPECT_EQ(labels(session.FoldersOnTheWayToMatches()),
              (std::vector<std::string>{"Root", "Added", "Changed"}));
    Act(session, "find");
    Act(session, "only on");
    EXPECT_EQ(labels(session.FoldersOnTheWayToChanges()),
              (std::vector<std::string>{"Root", "Changed"}));
}

TEST(SessionCounts, TheTotalsAndWhatLiesBelowAFolder) {
    CSessionOf fixture(kOld, kNew);
    CComparisonSession& session = fixture.session;
    const CDiffCounts totals = session.GetTotals().items;
    EXPECT_EQ(totals.changedTopics, 2u);
    EXPECT_EQ(totals.removedTopics, 2u);
    EXPECT_EQ(totals.addedTopics, 2u);
    EXPECT_EQ(totals.removedFolders, 1u);
    EXPECT_EQ(totals.addedFolders, 1u);
    const CItemTree& tree = session.GetTree();
    EXPECT_EQ(session.GetBelow(sessiontest::Find(tree, "Changed")).items.changedTopics, 1u);
    EXPECT_EQ(session.GetBelow(sessiontest::Find(tree, "Gone")).items.removedTopics, 1u);
    EXPECT_FALSE(session.GetBelow(sessiontest::Find(tree, "Kept")).Any());
    EXPECT_FALSE(session.GetBelow(sessiontest::Find(tree, "TC")).Any());
}

}  // namespace

namespace {

// The node of the first item with this label, in tree order.
ItemNode NodeLabelled(const CComparisonSession& session, const std::string& label) {
    const CItemTree& tree = session.GetTree();
    for (ItemNode node = CItemTree::kRoot; node != kNoNode;
         node = tree.FindAfter(
             node, [](ItemNode) { return true; }, [](ItemNode) { return true; })) {
        const CDiffItem item = tree.GetItem(node);
        const IOLib::Topic* topic = item.GetTopic();
        const std::string_view name =
            topic ? FirstWordOf(topic->title) : item.GetFolder()->name.View();
        if (name == label) {
            return node;
        }
    }
    return kNoNode;
}

// A review's checked items are left out: a checked folder with all of it, and
// the other filters still apply; without a set, everything shows again.
TEST(SessionFilters, TheCheckedItemsOfAReviewAreLeftOut) {
    CSessionOf fixture(kOld, kNew);
    CComparisonSession& session = fixture.session;
    auto checked = std::make_shared<CItemSet>();
    for (const char* label : {"Gone", "InGone", "TS", "C1"}) {
        const ItemNode node = NodeLabelled(session, label);
        ASSERT_NE(node, kNoNode) << label;
        checked->insert(session.GetTree().GetItem(node).GetObject());
    }
    Act(session, "select C1");
    session.SetLeftOut(checked);
    EXPECT_EQ(Shown(session),
              (std::vector<std::string>{"Root", "  Kept", "    K", "  Added", "    A1", "  Changed",
                                        "    C2", "  TR", "  TA", "  TC"}));
    EXPECT_EQ(Act(session, "only on"), "Changed");  // C1 is checked: its folder is current
    EXPECT_EQ(Shown(session), (std::vector<std::string>{"Root", "  Added", "    A1", "  Changed",
                                                        "  TR", "  TA", "  TC"}));
    session.SetLeftOut(nullptr);
    EXPECT_EQ(Act(session, "only off"), "C1");
    EXPECT_EQ(Shown(session), kWholeTree);
}

}  // namespace
