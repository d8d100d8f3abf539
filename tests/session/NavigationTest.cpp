// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping a session from change to change, item by item and place by place,
// as tables of steps: no window, no keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionFixture.h"
#include "compare/DiffCounts.h"
#include "compare/Matching.h"
#include "session/ChangeNavigator.h"
#include "tests/support/EveryStateHelp.h"
#include "tools/zhpgen/HelpGenerator.h"

namespace {

using sessiontest::Act;
using sessiontest::CRecorder;
using sessiontest::CSessionOf;

const char* const kOld = kEveryStateOld;
const char* const kNew = kEveryStateNew;

struct Step {
    const char* step;
    const char* position;  // where the session stands then (sessiontest::Act)
};

void RunSteps(const std::vector<Step>& steps, const char* oldDesc = kOld,
              const char* newDesc = kNew) {
    CSessionOf fixture(oldDesc, newDesc);
    for (const Step& step : steps) {
        ASSERT_EQ(Act(fixture.session, step.step), step.position) << "at " << step.step;
    }
}

TEST(SessionSteps, GoThroughItemsAndPlacesInTreeOrderWithoutWrapping) {
    RunSteps({
        {"next", "Gone"},  // from no item: the first stop
        {"select Root", "Root"},
        {"next", "Gone"},  // a removed folder, one stop with all it holds
        {"next", "Added"},
        {"next", "C1 [oldnew]"},  // inside a changed folder: at once its first place
        {"next", "TR"},
        {"next", "TA"},
        {"next", "TC [34]"},  // two places of one text
        {"next", "TC [890]"},
        {"next", "TC [890] !"},  // the end: nothing moves
        {"previous", "TC [34]"},
        {"previous", "TA"},
        {"previous", "TR"},
        {"previous", "C1 [oldnew]"},  // a topic is entered at its last place
        {"previous", "Added"},
        {"previous", "Gone"},
        {"previous", "Gone !"},
    });
}

TEST(SessionSteps, AnItemInsideAFolderOfOneSideStepsPastIt) {
    RunSteps({
        {"select InGone", "InGone"},
        {"next", "Added"},
        {"select InGone", "InGone"},
        {"previous", "Gone"},
        {"select K", "K"},  // inside an unchanged folder
        {"next", "Added"},
    });
}

TEST(SessionSteps, OutsideTheMergedAndSideBySideModesATopicIsOneStop) {
    RunSteps({
        {"select TA", "TA"},
        {"next", "TC [34]"},
        {"mode new", "TC [34]"},  // the place is kept, but not walked
        {"next", "TC [34] !"},
        {"mode merge", "TC [34]"},
        {"next", "TC [890]"},
        {"select TA", "TA"},
        {"mode side", "TA"},  // side by side stays chosen from topic to topic
        {"next", "TC [34]"},
        {"next", "TC [890]"},
        {"previous", "TC [34]"},
    });
}

TEST(SessionSteps, AChosenItemStartsAfreshWithoutAPlace) {
    CSessionOf fixture(kOld, kNew);
    CComparisonSession& session = fixture.session;
    CRecorder told(session);
    Act(session, "select TC");
    EXPECT_EQ(told.Take(), (std::vector<std::string>{"current"}));
    EXPECT_EQ(session.GetPlace(), -1);
    ASSERT_EQ(session.GetPlaces().size(), 2u);
    EXPECT_EQ(Act(session, "next"), "TC [34]");
    EXPECT_EQ(told.Take(), (std::vector<std::string>{"place"}));
    Act(session, "mode old");
    EXPECT_EQ(told.Take(), (std::vector<std::string>{"mode"}));
    EXPECT_EQ(session.GetMode(), TopicMode::OldText);
    // Choosing the current item again changes nothing; another starts merged.
    Act(session, "select TC");
    EXPECT_TRUE(told.Take().empty());
    EXPECT_EQ(Act(session, "select TA"), "TA");
    EXPECT_EQ(session.GetMode(), TopicMode::Merge);
    EXPECT_EQ(Act(session, "select TC"), "TC");
}

// What the topic pane shows for each kind of item.
TEST(SessionSteps, TheShownTopicIsTheRecordOfAChangedTopicElseTheTopic) {
    CSessionOf fixture(kOld, kNew);
    CComparisonSession& session = fixture.session;
    const struct {
        const char* label;
        bool diff;
        bool topic;
    } cases[] = {
        {"Root", false, false}, {"Gone", false, false}, {"InGone", false, true},
        {"TR", false, true},    {"TS", false, true},    {"TC", true, false},
    };
    for (const auto& c : cases) {
        Act(session, std::string("select ") + c.label);
        const CShownTopic& shown = session.GetShown();
        EXPECT_EQ(shown.diff != nullptr, c.diff) << c.label;
        EXPECT_EQ(shown.scripts != nullptr, c.diff) << c.label;
        EXPECT_EQ(shown.topic != nullptr, c.topic) << c.label;
        EXPECT_EQ(session.ShowsPlaces(), c.diff) << c.label;
    }
}

// The stops of a walk over the comparison: every difference item below a
// folder record, in tree order.
std::vector<const void*> WalkedStops(const CFolderDiff& root) {
    std::vector<const void*> stops;
    WalkComparison(root, [&](const CDiffItem& item, int) {
        if (IsDifferenceItem(item)) {
            stops.push_back(item.GetObject());
        }
        return item.GetKind() == DiffItemKind::FolderRecord;
    });
    return stops;
}

std::vector<const void*> NavigatedStops(CComparisonSession& session, bool forward) {
    std::vector<const void*> stops;
    const CChangeNavigator navigator(session);
    for (ItemNode at = navigator.FindStop(kNoNode, forward); at != kNoNode;
         at = navigator.FindStop(at, forward)) {
        stops.push_back(session.GetTree().GetItem(at).GetObject());
    }
    if (!forward) {
        std::reverse(stops.begin(), stops.end());
    }
    return stops;
}

TEST(SessionSteps, StopsFollowTheWalkOfAGeneratedPairBothWays) {
    GenerateOptions generate;
    generate.seed = 5;
    generate.topics = 2000;
    generate.folders = 80;
    generate.maxDepth = 5;
    generate.sizeBytes = 300'000;
    auto comparison = std::make_shared<CHelpComparison>();
    comparison->oldHelp = GenerateHelp(generate);
    comparison->newHelp = GenerateHelp(generate);
    DeriveOptions derive;
    derive.seed = 6;
    derive.editPercent = 3;
    derive.removePercent = 2;
    derive.addPercent = 2;
    derive.renameFolders = 2;
    DeriveHelp(*comparison->newHelp, derive);
    comparison->differs =
        CompareHelp(comparison->oldHelp.get(), comparison->newHelp.get(), comparison->rootDiff);
    sessiontest::CTaskQueue queue;
    CComparisonSession session(comparison, queue.Poster());
    const std::vector<const void*> walked = WalkedStops(session.GetRootDiff());
    EXPECT_GT(walked.size(), 50u);
    EXPECT_EQ(NavigatedStops(session, true), walked);
    EXPECT_EQ(NavigatedStops(session, false), walked);
}

}  // namespace

namespace {

TEST(SessionGranularity, WordsShowTheRecordsWordScriptsWithTheirPlacesAtOnce) {
    CSessionOf fixture(kOld, kNew);
    CComparisonSession& session = fixture.session;
    Act(session, "select TC");
    Act(session, "next");
    Act(session, "mode old");
    const CTopicDiff* record = session.GetShown().diff;
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->HasScripts(DiffGranularity::Word));
    CRecorder told(session);
    session.SetGranularity(DiffGranularity::Word);
    EXPECT_EQ(told.Take(), (std::vector<std::string>{"scripts"}));
    EXPECT_EQ(session.GetOptions().granularity, DiffGranularity::Word);
    EXPECT_TRUE(record->HasScripts(DiffGranularity::Word));
    EXPECT_EQ(session.GetShown().scripts, &record->GetScripts(session.GetOptions()));
    // The same topic in the same mode, its places those of the new scripts.
    EXPECT_EQ(session.GetShown().diff, record);
    EXPECT_EQ(session.GetMode(), TopicMode::OldText);
    EXPECT_EQ(session.GetPlace(), -1);
    std::size_t places = 0;
    for (const int field : {TOPIC_FIELD_TITLE, TOPIC_FIELD_TEXT}) {
        places += ChangePlaces((*session.GetShown().scripts)[field]).size();
    }
    EXPECT_EQ(session.GetPlaces().size(), places);
    // Every topic shown later is diffed in words too; the same choice again
    // changes nothing.
    session.SetGranularity(DiffGranularity::Word);
    EXPECT_TRUE(told.Take().empty());
    Act(session, "select C1");
    EXPECT_TRUE(session.GetShown().diff->HasScripts(DiffGranularity::Word));
    session.SetGranularity(DiffGranularity::Character);
    EXPECT_EQ(session.GetShown().scripts, &session.GetShown().diff->GetScripts(CDiffOptions()));
}

}  // namespace
