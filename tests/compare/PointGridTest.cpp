// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "compare/PointGrid.h"
#include "tools/zhpgen/Random.h"

namespace {

// Every count and every order statistic of random points, against counting
// them one by one: runs of x of all lengths, rectangles of all heights, and
// bounds that are and are not powers of two; the questions asked many at
// once, in batches that fill the lanes of the descents and that do not.
TEST(PointGridTest, CountsAndOrdersAsCountingEachPointDoes) {
    CRandom random(3);
    for (const uint32_t bound : {1u, 2u, 7u, 64u, 1000u}) {
        std::vector<uint32_t> ys(200);
        for (uint32_t& y : ys) {
            y = uint32_t(random.Below(bound));
        }
        const CPointGrid grid(ys, bound);
        ASSERT_EQ(grid.GetSize(), ys.size());
        std::vector<CPointGrid::CCountQuestion> counts;
        std::vector<std::size_t> inside;
        std::vector<CPointGrid::CKthQuestion> orders;
        std::vector<uint32_t> least;
        for (int trial = 0; trial < 300; ++trial) {
            std::size_t x0 = std::size_t(random.Below(ys.size() + 1));
            std::size_t x1 = std::size_t(random.Below(ys.size() + 1));
            if (x1 < x0) {
                std::swap(x0, x1);
            }
            uint32_t y0 = uint32_t(random.Below(bound + 1));
            uint32_t y1 = uint32_t(random.Below(bound + 1));
            if (y1 < y0 && trial % 7 != 0) {  // now and then an empty range of y
                std::swap(y0, y1);
            }
            std::vector<uint32_t> run(ys.begin() + long(x0), ys.begin() + long(x1));
            counts.push_back({x0, x1, y0, y1});
            inside.push_back(std::size_t(std::count_if(
                run.begin(), run.end(), [&](uint32_t y) { return y >= y0 && y < y1; })));
            std::sort(run.begin(), run.end());
            for (std::size_t k = 0; k < run.size(); k += 1 + run.size() / 5) {
                orders.push_back({x0, x1, k});
                least.push_back(run[k]);
            }
        }
        for (const std::size_t batch : {std::size_t(1), std::size_t(3), counts.size()}) {
            std::vector<std::size_t> counted(counts.size());
            for (std::size_t first = 0; first < counts.size(); first += batch) {
                const std::size_t asked = std::min(batch, counts.size() - first);
                grid.CountEach(counts.data() + first, asked, counted.data() + first);
            }
            for (std::size_t q = 0; q < counts.size(); ++q) {
                EXPECT_EQ(counted[q], inside[q])
                    << bound << ": [" << counts[q].x0 << ", " << counts[q].x1 << ") x ["
                    << counts[q].y0 << ", " << counts[q].y1 << ")";
            }
            std::vector<uint32_t> ordered(orders.size());
            for (std::size_t first = 0; first < orders.size(); first += batch) {
                const std::size_t asked = std::min(batch, orders.size() - first);
                grid.KthLeastEach(orders.data() + first, asked, ordered.data() + first);
            }
            EXPECT_EQ(ordered, least) << bound << ", batches of " << batch;
        }
    }
}

TEST(PointGridTest, AnEmptyGridCountsNothing) {
    const CPointGrid grid({}, 100);
    const CPointGrid::CCountQuestion all{0, 0, 0, 100};
    std::size_t count = 1;
    grid.CountEach(&all, 1, &count);
    EXPECT_EQ(count, 0u);
}

}  // namespace
