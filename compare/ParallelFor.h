#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

// Calls `work(i)` for every i below `count`, spread over a few threads when
// there is enough of it: a thread for every `worthAThread` items (the default
// suits steps of a few hundred bytes each). `work` must not throw and must
// touch only what belongs to its i. Runs everything here when no thread can
// be started.
template <class Work>
void ParallelFor(std::size_t count, Work work, std::size_t worthAThread = 4096) {
    constexpr unsigned kMostThreads = 4;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const auto threads = static_cast<unsigned>(std::min<std::size_t>(
        {kMostThreads, cores, count / std::max<std::size_t>(1, worthAThread)}));
    auto range = [&](unsigned part, unsigned parts) {
        const std::size_t from = count * part / parts;
        const std::size_t to = count * (part + 1) / parts;
        for (std::size_t i = from; i < to; ++i) {
            work(i);
        }
    };
    if (threads <= 1) {
        range(0, 1);
        return;
    }
    std::vector<std::thread> pool;
    unsigned started = 1;
    try {
        for (; started < threads; ++started) {
            pool.emplace_back(range, started, threads);
        }
    } catch (...) {
        // No more threads: the parts not started run here.
    }
    range(0, threads);
    for (std::thread& thread : pool) {
        thread.join();
    }
    for (unsigned part = started; part < threads; ++part) {
        range(part, threads);
    }
}

// Runs `first` on a thread of its own (when `worthAThread`) and `second` here,
// then waits for both; both here, one after the other, when no thread can be
// started. Neither may throw.
template <class First, class Second>
void RunBoth(bool worthAThread, First first, Second second) {
    std::thread thread;
    try {
        if (worthAThread) {
            thread = std::thread(first);
        }
    } catch (...) {
    }
    if (!thread.joinable()) {
        first();
    }
    second();
    if (thread.joinable()) {
        thread.join();
    }
}
