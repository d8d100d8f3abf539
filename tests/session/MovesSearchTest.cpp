// SPDX-License-Identifier: GPL-3.0-or-later
// The search for the moves on a thread of its own: found, it lays the tree
// out anew; stopped or left behind by its session, it ends on its own with
// nobody waiting for it, and frees what it shared when it is the last.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "SessionFixture.h"
#include "iolib/Progress.h"

namespace {

using namespace std::chrono_literals;
using sessiontest::Act;
using sessiontest::CRecorder;
using sessiontest::CSessionOf;
using sessiontest::CTaskQueue;

// A folder renamed (one topic in it edited, one moved out of it into a new
// folder), and a topic moved into a new folder unchanged.
const char* const kOld = R"(root Help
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

const char* const kNew = R"(root Help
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

// A search that runs until it is stopped (or the time is up), telling when it
// has started and whether it saw the stop. What it tells is shared with the
// thread, which may outlive the test.
struct CStoppableSearch {
    struct State {
        std::atomic<bool> started{false};
        std::atomic<bool> sawStop{false};
        std::atomic<int> runs{0};
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    CMovesSearch::Search Function() const {
        return [state = state](const CHelpComparison&, CMoves&) {
            ++state->runs;
            state->started = true;
            const auto end = std::chrono::steady_clock::now() + 20s;
            while (std::chrono::steady_clock::now() < end) {
                try {
                    IOLib::CheckCancelled();
                } catch (const IOLib::CCancelled&) {
                    state->sawStop = true;
                    throw;
                }
                std::this_thread::sleep_for(1ms);
            }
        };
    }
};

template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(SessionMoves, FoundOnTheirThreadTheyLayTheTreeOutAnew) {
    CSessionOf fixture(kOld, kNew);
    CComparisonSession& session = fixture.session;
    Act(session, "select Contacts");  // the first in tree order: the added one
    CRecorder told(session);
    session.SetShowMoves(true);
    EXPECT_TRUE(session.IsSearchingMoves());
    EXPECT_FALSE(session.IsShowingMoves());
    EXPECT_EQ(told.Take(), (std::vector<std::string>{"search"}));
    ASSERT_TRUE(fixture.queue.RunUntil([&] { return !session.IsSearchingMoves(); }));
    EXPECT_EQ(told.Take(), (std::vector<std::string>{"relaying", "relaid", "current", "search"}));
    ASSERT_TRUE(session.IsShowingMoves());
    ASSERT_NE(session.GetMoves(), nullptr);
    // The item chosen before is current again, now as an end of a move.
    EXPECT_EQ(sessiontest::Position(session), "Contacts");
    EXPECT_EQ(session.GetTree().GetMoveItem(session.GetCurrent()).GetState(),
              MoveItemState::MovedHere);
    EXPECT_EQ(session.GetTotals().movedTopics, 2u);
    EXPECT_EQ(session.GetTotals().movedFolders, 1u);

    // Its other end, and back; hidden and shown again, without a second search.
    ASSERT_EQ(session.GoToCounterpart(session.GetCurrent()),
              CComparisonSession::Counterpart::Selected);
    EXPECT_EQ(session.GetTree().GetMoveItem(session.GetCurrent()).GetState(),
              MoveItemState::MovedAway);
    EXPECT_EQ(session.GoToCounterpart(sessiontest::Find(session.GetTree(), "Licence")),
              CComparisonSession::Counterpart::None);
    session.SetShowMoves(false);
    EXPECT_FALSE(session.IsShowingMoves());
    told.Take();
    session.SetShowMoves(true);
    EXPECT_FALSE(session.IsSearchingMoves());
    EXPECT_TRUE(session.IsShowingMoves());
    EXPECT_EQ(told.Take(), (std::vector<std::string>{"relaying", "relaid", "current"}));
}

TEST(SessionMoves, HidingThemWhileTheSearchRunsStopsItAtOnce) {
    const CStoppableSearch search;
    CStoppableSearch::State& state = *search.state;
    CSessionOf fixture(kOld, kNew, search.Function());
    CComparisonSession& session = fixture.session;
    session.SetShowMoves(true);
    ASSERT_TRUE(WaitFor([&] { return state.started.load(); }));
    CRecorder told(session);
    session.SetShowMoves(false);
    EXPECT_FALSE(session.IsSearchingMoves());
    EXPECT_FALSE(session.WantsMoves());
    EXPECT_EQ(told.Take(), (std::vector<std::string>{"search"}));
    EXPECT_TRUE(WaitFor([&] { return state.sawStop.load(); }));
    // Whatever the stopped search hands back changes nothing.
    fixture.queue.RunUntil([] { return false; }, 100ms);
    EXPECT_TRUE(told.Take().empty());
    EXPECT_FALSE(session.IsShowingMoves());

    // Asked for again, a search starts anew.
    state.started = false;
    state.sawStop = false;
    session.SetShowMoves(true);
    EXPECT_TRUE(session.IsSearchingMoves());
    EXPECT_TRUE(WaitFor([&] { return state.started.load(); }));
    EXPECT_EQ(state.runs, 2);
}

// The session goes at once; the search, stopped, ends on its own and frees
// the files, which it was the last to hold.
TEST(SessionMoves, ItsEndNeverWaitsForTheSearch) {
    struct State {
        std::atomic<int> destroyed{0};
        std::atomic<bool> release{false};
        std::atomic<bool> running{false};
        std::atomic<bool> sawStop{false};
    };
    const auto state = std::make_shared<State>();
    CTaskQueue queue;
    {
        CComparisonSession session(sessiontest::Compare(kOld, kNew, &state->destroyed),
                                   queue.Poster(), [state](const CHelpComparison&, CMoves&) {
                                       state->running = true;
                                       WaitFor([&] { return state->release.load(); });
                                       try {
                                           IOLib::CheckCancelled();
                                       } catch (const IOLib::CCancelled&) {
                                           state->sawStop = true;
                                       }
                                       state->running = false;
                                   });
        session.SetShowMoves(true);
        ASSERT_TRUE(WaitFor([&] { return state->running.load(); }));
    }
    EXPECT_TRUE(state->running);  // the session did not wait for it
    EXPECT_EQ(state->destroyed, 0);
    state->release = true;
    EXPECT_TRUE(WaitFor([&] { return state->destroyed == 2; }));
    EXPECT_TRUE(state->sawStop);
    EXPECT_EQ(queue.RunPosted(), 0u);  // it told nobody
}

// A search that ended just before its session did hands on its end, which
// then does nothing.
TEST(SessionMoves, AnEndHandedOnToASessionThatHasGoneDoesNothing) {
    CTaskQueue queue;
    {
        CComparisonSession session(sessiontest::Compare(kOld, kNew), queue.Poster(),
                                   [](const CHelpComparison&, CMoves&) {});
        session.SetShowMoves(true);
        ASSERT_TRUE(queue.WaitForTask());
    }
    EXPECT_EQ(queue.RunPosted(), 1u);
}

TEST(SessionMoves, AFailingSearchIsToldAndLeavesTheTreeAsItWas) {
    CSessionOf fixture(kOld, kNew, [](const CHelpComparison&, CMoves&) { throw std::bad_alloc(); });
    CComparisonSession& session = fixture.session;
    CRecorder told(session);
    session.SetShowMoves(true);
    ASSERT_TRUE(fixture.queue.RunUntil([&] { return !session.IsSearchingMoves(); }));
    EXPECT_EQ(told.Take(), (std::vector<std::string>{"search", "search", "failure"}));
    EXPECT_THROW(std::rethrow_exception(told.GetFailure()), std::bad_alloc);
    EXPECT_FALSE(session.WantsMoves());
    EXPECT_FALSE(session.IsShowingMoves());
    EXPECT_EQ(session.GetMoves(), nullptr);
}

}  // namespace
