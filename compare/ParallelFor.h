// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <vector>

#include "compare/WorkerPool.h"

// Calls `work(i)` for every i below `count`, spread over the threads of the
// worker pool when there is enough of it: a thread for every `worthAThread`
// items (the default suits steps of a few hundred bytes each). The items go
// in chunks of consecutive ones, a few per thread, to whichever thread is
// free. `work` must not throw and must touch only what belongs to its i.
// Runs everything here when no helper is free.
template <class Work>
void ParallelFor(std::size_t count, Work work, std::size_t worthAThread = 4096) {
    CWorkerPool& pool = CWorkerPool::Get();
    const auto threads = static_cast<unsigned>(
        std::min<std::size_t>(pool.GetThreads(), count / std::max<std::size_t>(1, worthAThread)));
    if (threads <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            work(i);
        }
        return;
    }
    // Four chunks a thread: few enough to cost nothing, enough that a thread
    // held up costs the others little.
    const std::size_t chunk = std::max<std::size_t>(1, count / (4 * std::size_t(threads)));
    pool.Run(
        count, chunk, threads,
        [](void* context, std::size_t from, std::size_t to) {
            Work& body = *static_cast<Work*>(context);
            for (std::size_t i = from; i < to; ++i) {
                body(i);
            }
        },
        &work);
}

// Calls `work(i)` for every i below `count`, spread as ParallelFor spreads
// them (by default a few large tasks, each on a thread of its own where one
// is free), for work that may throw: every i is tried, and once all calls
// have returned, what the first of them (in the order of i) threw is thrown.
template <class Work>
void ParallelTasks(std::size_t count, Work work, std::size_t worthAThread = 1) {
    std::exception_ptr failure;
    std::size_t failedAt = count;
    std::mutex failureLock;
    ParallelFor(
        count,
        [&](std::size_t i) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard lock(failureLock);
                if (i < failedAt) {
                    failedAt = i;
                    failure = std::current_exception();
                }
            }
        },
        worthAThread);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// What `part(i, out)` makes for every i below `parts`, in the order of i,
// made on threads as ParallelFor does: each part runs twice, first with
// `out` null to say how many items it makes, then to write them to `out`.
// It must make the same items both times.
template <class T, class Part>
std::vector<T> GatherInParts(std::size_t parts, Part part, std::size_t worthAThread) {
    std::vector<std::size_t> starts(parts + 1, 0);
    ParallelFor(
        parts, [&](std::size_t i) { starts[i + 1] = part(i, static_cast<T*>(nullptr)); },
        worthAThread);
    for (std::size_t i = 0; i < parts; ++i) {
        starts[i + 1] += starts[i];
    }
    std::vector<T> items(starts.back());
    ParallelFor(
        parts, [&](std::size_t i) { part(i, items.data() + starts[i]); }, worthAThread);
    return items;
}
