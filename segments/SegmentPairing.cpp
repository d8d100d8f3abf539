// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/SegmentPairing.h"

#include <algorithm>
#include <limits>

#include "segments/Similarity.h"

namespace {

constexpr int kNoPair = -1;

// The similarity of deleted segment d and inserted segment i, or kNoPair when
// they are not alike enough.
int PairSimilarity(const CChangeSide& deleted, std::uint32_t d, const CChangeSide& inserted,
                   std::uint32_t i) {
    const std::string_view oldText = deleted.Text(d);
    const std::string_view newText = inserted.Text(i);
    if (!CanBePaired(oldText.size(), newText.size())) {
        return kNoPair;
    }
    const int similarity = SegmentSimilarity(oldText, newText);
    return similarity >= kPairedSimilarity ? similarity : kNoPair;
}

// The common bytes a pair keeps, which the best pairing has the most of.
std::uint64_t PairWeight(const CChangeSide& deleted, std::uint32_t d, const CChangeSide& inserted,
                         std::uint32_t i, int similarity) {
    return std::uint64_t(similarity) * (deleted.Text(d).size() + inserted.Text(i).size());
}

// Every candidate pair tried; the pairs in order of most weight (a longest
// common subsequence in which each pair weighs its common bytes).
std::vector<CSegmentPair> PairBest(const CChangeSide& deleted, const CChangeSide& inserted) {
    const std::uint32_t rows = deleted.count;
    const std::uint32_t columns = inserted.count;
    std::vector<int> similarity(std::size_t{rows} * columns);
    std::vector<std::uint64_t> best(std::size_t{rows + 1} * (columns + 1), 0);
    auto cell = [&](std::uint32_t d, std::uint32_t i) -> std::uint64_t& {
        return best[std::size_t{d} * (columns + 1) + i];
    };
    for (std::uint32_t d = 1; d <= rows; ++d) {
        for (std::uint32_t i = 1; i <= columns; ++i) {
            const int s = PairSimilarity(deleted, d - 1, inserted, i - 1);
            similarity[std::size_t{d - 1} * columns + (i - 1)] = s;
            std::uint64_t value = std::max(cell(d - 1, i), cell(d, i - 1));
            if (s != kNoPair) {
                value = std::max(
                    value, cell(d - 1, i - 1) + PairWeight(deleted, d - 1, inserted, i - 1, s));
            }
            cell(d, i) = value;
        }
    }
    std::vector<CSegmentPair> pairs;
    std::uint32_t d = rows;
    std::uint32_t i = columns;
    while (d > 0 && i > 0) {
        const int s = similarity[std::size_t{d - 1} * columns + (i - 1)];
        if (cell(d, i) == cell(d - 1, i)) {
            --d;
        } else if (cell(d, i) == cell(d, i - 1)) {
            --i;
        } else {
            pairs.push_back({deleted.first + d - 1, inserted.first + i - 1, s});
            --d;
            --i;
        }
    }
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

// Each inserted segment in order against the next few deleted ones after the
// last pair, taking the most alike.
std::vector<CSegmentPair> PairInWindow(const CChangeSide& deleted, const CChangeSide& inserted) {
    std::vector<CSegmentPair> pairs;
    std::uint32_t next = 0;
    for (std::uint32_t i = 0; i < inserted.count && next < deleted.count; ++i) {
        const std::uint32_t last = std::min(deleted.count, next + kPairWindow);
        int bestSimilarity = kNoPair;
        std::uint32_t bestRow = 0;
        for (std::uint32_t d = next; d < last; ++d) {
            const int s = PairSimilarity(deleted, d, inserted, i);
            if (s > bestSimilarity) {
                bestSimilarity = s;
                bestRow = d;
            }
        }
        if (bestSimilarity != kNoPair) {
            pairs.push_back({deleted.first + bestRow, inserted.first + i, bestSimilarity});
            next = bestRow + 1;
        }
    }
    return pairs;
}

}  // namespace

std::vector<CSegmentPair> PairChangedSegments(const CChangeSide& deleted,
                                              const CChangeSide& inserted) {
    if (deleted.count == 0 || inserted.count == 0) {
        return {};
    }
    if (std::size_t{deleted.count} * inserted.count <= kFullPairingCells) {
        return PairBest(deleted, inserted);
    }
    return PairInWindow(deleted, inserted);
}
