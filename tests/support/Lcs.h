// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The length of a longest common subsequence by plain dynamic programming: the
// reference against which the diff's minimality is checked. Header-only, so
// that the fuzz targets can use it too.

#include <algorithm>
#include <cstddef>
#include <vector>

template <class Sequence>
long LcsLength(const Sequence& a, const Sequence& b) {
    std::vector<long> row(b.size() + 1, 0);
    for (const auto& item : a) {
        long diagonal = 0;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const long above = row[j];
            row[j] = item == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    return row[b.size()];
}
