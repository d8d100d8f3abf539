// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/WorkerPool.h"

#include <pthread.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// More threads than this gain little on the steps that use them.
constexpr unsigned kMostThreads = 16;

}  // namespace

struct CWorkerPool::CLoop {
    std::atomic<std::size_t> next{0};
    std::size_t count = 0;
    std::size_t chunk = 1;
    void (*run)(void*, std::size_t, std::size_t) = nullptr;
    void* context = nullptr;
    unsigned wanted = 0;  // helpers that may still join (under the lock)
    unsigned inside = 0;  // helpers that joined and have not left (under the lock)

    void RunChunks() {
        for (;;) {
            const std::size_t from = next.fetch_add(chunk, std::memory_order_relaxed);
            if (from >= count) {
                return;
            }
            run(context, from, std::min(count, from + chunk));
        }
    }
};

struct CWorkerPool::CState {
    std::mutex lock;
    std::condition_variable work;  // a loop is waiting for helpers
    std::condition_variable done;  // a helper left a loop
    std::deque<CLoop*> loops;      // those that still take helpers, oldest first
};

CWorkerPool& CWorkerPool::Get() {
    static CWorkerPool* const pool = new CWorkerPool;
    return *pool;
}

namespace {

CWorkerPool* g_pool = nullptr;  // for the fork handlers

}  // namespace

// A fork copies the pool but none of its helpers, and the lock as it was.
// So the lock is held across the fork (no helper is halfway through it), and
// the child runs its loops on its one thread.
void CWorkerPool::BeforeFork() {
    g_pool->m_pState->lock.lock();
}
void CWorkerPool::AfterForkInParent() {
    g_pool->m_pState->lock.unlock();
}
void CWorkerPool::AfterForkInChild() {
    g_pool->m_pState->lock.unlock();
    g_pool->m_nHelpers = 0;
}

CWorkerPool::CWorkerPool() : m_pState(new CState) {
    g_pool = this;
    if (pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild) != 0) {
        return;  // no helpers, rather than helpers a child could wait for
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned helpers = std::min(cores, kMostThreads) - 1;
    try {
        for (; m_nHelpers < helpers; ++m_nHelpers) {
            std::thread(&CWorkerPool::Help, this).detach();
        }
    } catch (...) {
        // No more threads: loops run on those there are, or on the caller alone.
    }
}

void CWorkerPool::Help() {
    CState& state = *m_pState;
    std::unique_lock<std::mutex> lock(state.lock);
    for (;;) {
        state.work.wait(lock, [&state] { return !state.loops.empty(); });
        CLoop* loop = state.loops.front();
        ++loop->inside;
        if (--loop->wanted == 0) {
            state.loops.pop_front();
        }
        lock.unlock();
        loop->RunChunks();
        lock.lock();
        if (--loop->inside == 0) {
            state.done.notify_all();
        }
    }
}

void CWorkerPool::Run(std::size_t count, std::size_t chunk, unsigned threads,
                      void (*run)(void*, std::size_t, std::size_t), void* context) {
    chunk = std::max<std::size_t>(1, chunk);
    const unsigned helpers = std::min(threads > 0 ? threads - 1 : 0, m_nHelpers);
    if (helpers == 0 || count <= chunk) {
        if (count > 0) {
            run(context, 0, count);
        }
        return;
    }
    CLoop loop;
    loop.count = count;
    loop.chunk = chunk;
    loop.run = run;
    loop.context = context;
    loop.wanted = helpers;
    CState& state = *m_pState;
    {
        std::lock_guard<std::mutex> lock(state.lock);
        state.loops.push_back(&loop);
    }
    if (helpers == m_nHelpers) {
        state.work.notify_all();
    } else {
        for (unsigned i = 0; i < helpers; ++i) {
            state.work.notify_one();
        }
    }
    loop.RunChunks();
    // No helper joins from here on; those that joined finish their chunk.
    std::unique_lock<std::mutex> lock(state.lock);
    const auto queued = std::find(state.loops.begin(), state.loops.end(), &loop);
    if (queued != state.loops.end()) {
        state.loops.erase(queued);
    }
    state.done.wait(lock, [&loop] { return loop.inside == 0; });
}
