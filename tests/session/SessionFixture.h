// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "compare/HelpComparison.h"
#include "session/ComparisonSession.h"

namespace sessiontest {

// The session's thread in a test: tasks posted from any thread wait here
// until the test runs them.
class CTaskQueue {
public:
    PostTask Poster();
    // Runs the tasks posted so far; their number.
    std::size_t RunPosted();
    // Waits until a task is posted, without running it; false when none came in time.
    bool WaitForTask(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Runs tasks as they come until `done` holds or the time is up; `done`.
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    struct State {
        std::mutex lock;
        std::condition_variable posted;
        std::deque<std::function<void()>> tasks;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Two help files from their descriptions (tools/zhpdesc), compared. With
// `destroyed`, each file counts into it when it is freed.
std::shared_ptr<CHelpComparison> Compare(const std::string& oldDesc, const std::string& newDesc,
                                         std::atomic<int>* destroyed = nullptr,
                                         const CDiffOptions& options = {});

// What a session told, one word per call: "current", "place", "mode",
// "relaying", "relaid", "filters", "search", "scripts", "failure".
class CRecorder : public CSessionObserver {
public:
    explicit CRecorder(CComparisonSession& session) : m_session(session) {
        session.AddObserver(*this);
    }
    ~CRecorder() { m_session.RemoveObserver(*this); }
    // What was told since the last call.
    std::vector<std::string> Take() { return std::exchange(m_told, {}); }
    std::exception_ptr GetFailure() const { return m_failure; }

    void OnCurrentChanged() override { m_told.push_back("current"); }
    void OnPlaceChanged() override { m_told.push_back("place"); }
    void OnModeChanged() override { m_told.push_back("mode"); }
    void OnRelaying() override { m_told.push_back("relaying"); }
    void OnRelaid() override { m_told.push_back("relaid"); }
    void OnFiltersChanged() override { m_told.push_back("filters"); }
    void OnMovesSearchChanged() override { m_told.push_back("search"); }
    void OnScriptsChanged() override { m_told.push_back("scripts"); }
    void OnFailure(std::exception_ptr failure) override {
        m_told.push_back("failure");
        m_failure = failure;
    }

private:
    CComparisonSession& m_session;
    std::vector<std::string> m_told;
    std::exception_ptr m_failure;
};

// An item's label as the tree shows it (a folder's name, a topic's first
// word), in UTF-8.
std::string LabelOf(const CDiffItem& item);
// A session over a comparison of two descriptions, with its thread's tasks.
struct CSessionOf {
    CSessionOf(const std::string& oldDesc, const std::string& newDesc,
               CMovesSearch::Search search = {})
        : session(Compare(oldDesc, newDesc), queue.Poster(), std::move(search)) {}

    CTaskQueue queue;
    CComparisonSession session;
};

// Acts on a session as a table of steps says, and tells where it stands then
// (Position), with " !" when the step found nothing to do:
//   "next", "previous"            the steps from change to change
//   "select LABEL"                the first item with that label, as the user would
//   "mode merge|old|new|side"     the topic pane's mode
//   "only on|off"                 only the differences
//   "find TEXT", "find"           a search of the labels (ASCII text), none
//   "find texts TEXT"             a search of the titles and texts
//   "match next|previous"         the next or previous match (" wrapped" when it went round)
std::string Act(CComparisonSession& session, const std::string& step);

// The node with this label first in tree order (the whole tree, whatever the
// filters show); kNoNode when there is none.
ItemNode Find(const CItemTree& tree, const std::string& label);
// Where the session stands: the current item's label, then the current
// place's merged text in brackets, if there is one ("TC [34]"), and the
// current hit of a search ("A <text new 4>"); "-" for no item.
std::string Position(const CComparisonSession& session);
// The labels the filters show, every one (opened or not), indented by two
// blanks per level below the root.
std::vector<std::string> Shown(const CComparisonSession& session);

}  // namespace sessiontest
