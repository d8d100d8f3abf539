// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pthread.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <utility>

// Loading and comparing recurse once per folder level, so a thread that runs
// them needs a stack that covers the reader's depth limit with a wide margin:
// about 600 KB are used at the deepest valid file, and sanitizer builds use
// several times more. Threads get the size set explicitly, never the system's
// default.
inline constexpr std::size_t kWorkerStackSize = std::size_t(16) << 20;

// A thread with a stack of the given size that runs `body` once. The destructor
// waits for the body to end.
class CStackThread {
public:
    // Throws std::system_error when the thread cannot be started.
    CStackThread(std::function<void()> body, std::size_t stackSize);
    ~CStackThread();
    CStackThread(const CStackThread&) = delete;
    CStackThread& operator=(const CStackThread&) = delete;

    // Waits for the body to end; does nothing the second time.
    void Join();

private:
    std::unique_ptr<std::function<void()>> m_body;
    pthread_t m_thread;
    bool m_joined = false;
};

// Starts a thread with a stack of the given size that runs `body` once and is
// never waited for: whatever the body uses it must own or share. Throws
// std::system_error when the thread cannot be started.
void StartDetachedThread(std::function<void()> body, std::size_t stackSize = kWorkerStackSize);

// Waits until every thread that StartDetachedThread started has ended, what
// its body held freed, or the time is up; true when they all have. For the
// end of a program, so that nothing is left running into its exit.
bool WaitForDetachedThreads(std::chrono::milliseconds limit);

// A job that runs on a thread of its own (with a stack of kWorkerStackSize
// unless told otherwise) while the caller goes on; the caller asks whether it is
// done and then takes its result, or the exception it threw, with Get().
// Destroying the job waits for it to end.
template <class R>
class CBackgroundJob {
public:
    template <class F>
    explicit CBackgroundJob(F job, std::size_t stackSize = kWorkerStackSize)
        : m_task(std::move(job)),
          m_result(m_task.get_future()),
          m_thread([this] { m_task(); }, stackSize) {}

    bool IsDone() const {
        return m_result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    // Waits for the job and returns its result or throws what it threw. Once only.
    R Get() {
        m_thread.Join();
        return m_result.get();
    }

private:
    std::packaged_task<R()> m_task;
    std::future<R> m_result;
    CStackThread m_thread;  // last: starts once the task exists, ends first
};

// Runs `job` on a thread with a stack of `stackSize` and waits for it: returns
// what the job returns, or throws what it threw.
template <class F>
auto RunWithStack(F job, std::size_t stackSize = kWorkerStackSize) {
    CBackgroundJob<decltype(job())> background(std::move(job), stackSize);
    return background.Get();
}
