// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Threads that wait for loops to help with, started once per process and
// kept: starting a thread here costs about 50 microseconds, as much as a
// step of the search for moves on thousands of items, and the search has
// several such steps.
//
// A loop is split in chunks that the calling thread and the helpers that
// join it take one after another as they get free, so a thread held up by
// other work on the machine delays a loop by one chunk, not by its share.
// Any thread may run a loop, a helper too (a loop inside a loop); loops of
// different threads share the helpers.
class CWorkerPool {
public:
    // The pool of the process; its threads start when it is first asked for.
    static CWorkerPool& Get();

    // How many threads a loop can have, the caller's included.
    unsigned GetThreads() const { return m_nHelpers + 1; }

    // Calls `run(context, from, to)` for consecutive ranges that cover
    // [0, count) in steps of `chunk`, on up to `threads` threads of which
    // this is one, and returns when every range is done. `run` must not
    // throw. Runs everything here when no helper is free.
    void Run(std::size_t count, std::size_t chunk, unsigned threads,
             void (*run)(void* context, std::size_t from, std::size_t to), void* context);

    CWorkerPool(const CWorkerPool&) = delete;
    CWorkerPool& operator=(const CWorkerPool&) = delete;

private:
    struct CLoop;
    struct CState;

    // Made once and never destroyed: helpers wait on it until the process ends.
    CWorkerPool();
    ~CWorkerPool() = default;
    void Help();
    static void BeforeFork();
    static void AfterForkInParent();
    static void AfterForkInChild();

    CState* m_pState;
    unsigned m_nHelpers = 0;
};
