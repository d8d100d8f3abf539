// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "compare/Matching.h"
#include "iolib/Cp1251.h"
#include "session/ChangeNavigator.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace sessiontest {

PostTask CTaskQueue::Poster() {
    return [state = m_state](std::function<void()> task) {
        {
            const std::lock_guard<std::mutex> guard(state->lock);
            state->tasks.push_back(std::move(task));
        }
        state->posted.notify_all();
    };
}

std::size_t CTaskQueue::RunPosted() {
    std::deque<std::function<void()>> tasks;
    {
        const std::lock_guard<std::mutex> guard(m_state->lock);
        tasks.swap(m_state->tasks);
    }
    for (const std::function<void()>& task : tasks) {
        task();
    }
    return tasks.size();
}

bool CTaskQueue::WaitForTask(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> guard(m_state->lock);
    return m_state->posted.wait_for(guard, limit, [this] { return !m_state->tasks.empty(); });
}

bool CTaskQueue::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        {
            std::unique_lock<std::mutex> guard(m_state->lock);
            if (!m_state->posted.wait_until(guard, deadline,
                                            [this] { return !m_state->tasks.empty(); })) {
                return done();
            }
        }
        RunPosted();
    }
    return true;
}

namespace {

class CCountedHelp : public IOLib::Help {
public:
    explicit CCountedHelp(std::atomic<int>& destroyed) : m_destroyed(destroyed) {}
    ~CCountedHelp() override { ++m_destroyed; }

private:
    std::atomic<int>& m_destroyed;
};

std::unique_ptr<IOLib::Help> HelpFrom(const std::string& description, std::atomic<int>* destroyed) {
    if (!destroyed) {
        return ParseHelpDescription(description);
    }
    const std::string bytes = HelpToBytes(*ParseHelpDescription(description));
    auto help = std::make_unique<CCountedHelp>(*destroyed);
    help->Deserialize(bytes.data(), static_cast<unsigned>(bytes.size()));
    return help;
}

}  // namespace

std::shared_ptr<CHelpComparison> Compare(const std::string& oldDesc, const std::string& newDesc,
                                         std::atomic<int>* destroyed, const CDiffOptions& options) {
    auto comparison = std::make_shared<CHelpComparison>();
    comparison->oldHelp = HelpFrom(oldDesc, destroyed);
    comparison->newHelp = HelpFrom(newDesc, destroyed);
    comparison->options = options;
    comparison->differs = CompareHelp(comparison->oldHelp.get(), comparison->newHelp.get(),
                                      comparison->rootDiff, options);
    return comparison;
}

std::string LabelOf(const CDiffItem& item) {
    if (const IOLib::HelpFolder* folder = item.GetFolder()) {
        return IOLib::Cp1251ToUtf8(folder->name.View());
    }
    if (const IOLib::Topic* topic = item.GetTopic()) {
        return IOLib::Cp1251ToUtf8(FirstWordOf(topic->title));
    }
    return "-";
}

ItemNode Find(const CItemTree& tree, const std::string& label) {
    return tree.FindAfter(
        kNoNode, [](ItemNode) { return true; },
        [&](ItemNode node) { return LabelOf(tree.GetItem(node)) == label; });
}

std::string Position(const CComparisonSession& session) {
    std::string position = LabelOf(session.GetTree().GetItem(session.GetCurrent()));
    if (session.GetPlace() >= 0) {
        const CTopicPlace& place =
            session.GetPlaces()[static_cast<std::size_t>(session.GetPlace())];
        const CEditScript& script = (*session.GetShown().scripts)[place.field];
        std::string merged;
        for (std::size_t run = place.place.firstRun; run < place.place.endRun; ++run) {
            merged += script.Text(script.Runs()[run]);
        }
        position += " [" + IOLib::Cp1251ToUtf8(merged) + "]";
    }
    if (session.GetHit() >= 0) {
        const CTextHit& hit = session.GetHits()[static_cast<std::size_t>(session.GetHit())];
        position += std::string(" <") + (hit.field == TOPIC_FIELD_TITLE ? "title" : "text") +
                    (hit.inNew ? " new " : " old ") + std::to_string(hit.start) + ">";
    }
    return position;
}

std::string Act(CComparisonSession& session, const std::string& step) {
    const auto starts = [&step](const char* word) { return step.rfind(word, 0) == 0; };
    const std::string argument = step.substr(std::min(step.size(), step.find(' ') + 1));
    bool acted = true;
    std::string note;
    CChangeNavigator navigator(session);
    if (step == "next") {
        acted = navigator.Next();
    } else if (step == "previous") {
        acted = navigator.Previous();
    } else if (starts("select ")) {
        session.Select(Find(session.GetTree(), argument));
    } else if (starts("mode ")) {
        const TopicMode mode = argument == "old"    ? TopicMode::OldText
                               : argument == "new"  ? TopicMode::NewText
                               : argument == "side" ? TopicMode::SideBySide
                                                    : TopicMode::Merge;
        session.SetMode(mode);
    } else if (starts("only ")) {
        session.SetOnlyDifferences(argument == "on");
    } else if (step == "find") {
        session.SetSearch(CSearchQuery());
    } else if (starts("find texts ")) {
        session.SetSearch(CSearchQuery{step.substr(11), true, SearchScope::Texts});
    } else if (starts("find ")) {
        session.SetSearch(CSearchQuery{argument, true, SearchScope::Labels});
    } else if (starts("match ")) {
        bool wrapped = false;
        acted = session.SelectMatch(argument == "next", wrapped);
        note = wrapped ? " wrapped" : "";
    } else {
        ADD_FAILURE() << "no such step: " << step;
    }
    return Position(session) + (acted ? "" : " !") + note;
}

std::vector<std::string> Shown(const CComparisonSession& session) {
    std::vector<std::string> lines;
    const CItemTree& tree = session.GetTree();
    const auto enter = [&](ItemNode node) { return session.Keeps(node); };
    const auto shown = [&](ItemNode node) { return session.Keeps(node); };
    for (ItemNode at = tree.FindAfter(kNoNode, enter, shown); at != kNoNode;
         at = tree.FindAfter(at, enter, shown)) {
        lines.push_back(std::string(static_cast<std::size_t>(tree.GetDepth(at)) * 2, ' ') +
                        LabelOf(tree.GetItem(at)));
    }
    return lines;
}

}  // namespace sessiontest
