// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "compare/ParallelFor.h"

// Topics, the work of word counts and change lists, per thread: most are
// unchanged or short, a few hundred bytes each.
inline constexpr std::size_t kTopicsWorthAThread = 8;

// ParallelFor over `count` topics for work that may throw (memory running
// out in a diff): every topic is tried, and the first failure is let through
// once all are done.
template <class Work>
void ForEachTopicInParallel(std::size_t count, Work work) {
    ParallelTasks(count, work, kTopicsWorthAThread);
}
