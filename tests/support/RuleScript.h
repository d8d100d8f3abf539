// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one minimal script the engine gives, by plain dynamic programming: the
// reference against which its tie rule is checked (see xdiff/xdiff.h). The
// longest common head is unchanged, then the longest common tail of the rest;
// in between, read back from the end, equal records are matched, and else the
// old record is deleted when a minimal script can delete it there, else the
// new one inserted. Header-only, so that the fuzz targets can use it too.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct CRuleMarks {
    std::vector<char> deleted;   // per old record
    std::vector<char> inserted;  // per new record
    friend bool operator==(const CRuleMarks&, const CRuleMarks&) = default;
};

template <class Sequence>
CRuleMarks RuleScriptMarks(const Sequence& a, const Sequence& b) {
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    CRuleMarks marks{std::vector<char>(n, 0), std::vector<char>(m, 0)};
    std::size_t head = 0;
    while (head < n && head < m && a[head] == b[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && a[n - 1 - tail] == b[m - 1 - tail]) {
        ++tail;
    }
    const std::size_t rows = n - head - tail;  // old records of the middle
    const std::size_t columns = m - head - tail;
    // Bit (i, j): whether the LCS of the middle's first i - 1 old and first j
    // new records is that of the first i old and j new, that is, whether
    // deleting old record i there keeps the script minimal. One row of
    // lengths at a time, the bits for all.
    const std::size_t stride = columns + 1;
    std::vector<std::uint64_t> keeps((rows + 1) * stride / 64 + 1, 0);
    auto keepsAt = [&](std::size_t i, std::size_t j) {
        const std::size_t bit = i * stride + j;
        return (keeps[bit / 64] >> (bit % 64)) & 1;
    };
    std::vector<int> row(columns + 1, 0);
    for (std::size_t i = 1; i <= rows; ++i) {
        int diagonal = 0;  // the last row's length at j - 1
        for (std::size_t j = 0; j <= columns; ++j) {
            const int above = row[j];
            if (j > 0) {
                row[j] =
                    a[head + i - 1] == b[head + j - 1] ? diagonal + 1 : std::max(above, row[j - 1]);
            }
            if (row[j] == above) {
                const std::size_t bit = i * stride + j;
                keeps[bit / 64] |= std::uint64_t{1} << (bit % 64);
            }
            diagonal = above;
        }
    }
    std::size_t i = rows;
    std::size_t j = columns;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && a[head + i - 1] == b[head + j - 1]) {
            --i;
            --j;
        } else if (i > 0 && keepsAt(i, j)) {
            marks.deleted[head + --i] = 1;
        } else {
            marks.inserted[head + --j] = 1;
        }
    }
    return marks;
}
