// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The regions a case expects, and the check of a list against them.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "textdiff/Region.h"

struct ExpectedRegion {
    int kind;
    std::string text;
    int position;
};

inline void ExpectRegions(const CRegions& regions, const std::vector<ExpectedRegion>& expected) {
    ASSERT_EQ(regions.m_aRegions.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const CRegion& r = regions.m_aRegions[k];
        EXPECT_EQ(r.m_nKind, expected[k].kind) << "region " << k;
        EXPECT_EQ(r.m_strText, expected[k].text) << "region " << k;
        EXPECT_EQ(r.m_nPosition, expected[k].position) << "region " << k;
        EXPECT_EQ(r.m_nLength, static_cast<int>(expected[k].text.size())) << "region " << k;
    }
}
