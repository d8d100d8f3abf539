// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <mutex>

// Runs a task later on the thread that owns an object (its event loop, or a
// queue that a test empties). It may be called from any thread.
using PostTask = std::function<void(std::function<void()> task)>;

// Hands tasks from worker threads to the thread of an owner, for as long as the
// owner lives: a worker keeps a copy (they share one state) and may outlive
// the owner, whose end closes the box. After Close, no task is handed on and
// none handed on before runs. Close and the tasks run on the owner's thread.
class CMailbox {
public:
    explicit CMailbox(PostTask post);

    // From any thread; false when the box is closed and the task dropped.
    bool Send(std::function<void()> task) const;
    // On the owner's thread; waits only for a Send that is handing a task on.
    void Close();

private:
    struct State {
        std::mutex lock;
        PostTask post;     // empty once closed
        bool open = true;  // read on the owner's thread only
    };
    std::shared_ptr<State> m_state;
};
