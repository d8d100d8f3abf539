// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <new>
#include <random>
#include <string>

#include "tests/textdiff/FailingNew.h"
#include "tests/textdiff/RegionChecks.h"
#include "tests/xdiff/CountingAllocator.h"
#include "textdiff/CharDiff.h"

namespace {

// Runs DiffTexts: whether memory ran out (std::bad_alloc, the only failure
// there is); anything else thrown fails the test.
bool OutOfMemory(const std::string& oldText, const std::string& newText, CRegions& regions) {
    try {
        DiffTexts(oldText, newText, regions);
    } catch (const std::bad_alloc&) {
        return true;
    }
    return false;
}

class DiffFailureTest : public ::testing::Test {
protected:
    void TearDown() override { InstallDiffAllocator(); }
};

// Without an allocator every allocation of the engine fails: memory has run out.
TEST_F(DiffFailureTest, WithoutAllocatorMemoryRunsOut) {
    xdl_set_allocator(nullptr);
    for (const std::string oldText : {"", "abc"}) {
        CRegions regions;
        regions.m_aRegions.emplace_back(REGION_COPY, "kept", 0);
        EXPECT_TRUE(OutOfMemory(oldText, "abd", regions));
        ASSERT_EQ(regions.m_aRegions.size(), 1u);
        EXPECT_EQ(regions.m_aRegions[0].m_strText, "kept");
    }
}

std::string RandomText(std::mt19937& random, std::size_t length) {
    std::string text;
    for (std::size_t k = 0; k < length; ++k) {
        text += static_cast<char>('a' + random() % 4);
    }
    return text;
}

// Fails the allocator from each allocation on in turn: every run either
// succeeds or runs out of memory (std::bad_alloc, never an engine message),
// leaves the regions untouched when it throws, and gives back every block.
// Pairs of several shapes reach the allocations of every stage.
TEST_F(DiffFailureTest, FailureAtAnyPointIsReportedAndReleased) {
    std::mt19937 random(5);
    const std::string similar = RandomText(random, 300);
    std::string edited = similar;
    edited.replace(100, 5, "xyz");
    const std::string prose = RandomText(random, 1000);
    const std::pair<std::string, std::string> pairs[] = {
        {"abc", "aXc"},
        {"", "xy"},
        {std::string("a\0b\nc", 5), std::string("a\nb\0\0c", 6)},  // records of two sizes
        {similar, edited},
        {RandomText(random, 3000), RandomText(random, 2500)},  // far apart
        {std::string(1500, 'a') + std::string(1500, 'c'),
         std::string(1500, 'a') + std::string(1500, 'b') + std::string(1500, 'a')},  // set aside
        {similar.substr(100, 50), similar},                                          // embedded
    };
    for (const auto& [oldText, newText] : pairs) {
        CCountingAllocator allocator;
        for (long failFrom = 0;; ++failFrom) {
            allocator.Install(failFrom);
            CRegions regions;
            regions.m_aRegions.emplace_back(REGION_COPY, "kept", 0);
            const bool outOfMemory = OutOfMemory(oldText, newText, regions);
            SCOPED_TRACE("failing from allocation " + std::to_string(failFrom));
            ASSERT_EQ(allocator.Live(), 0);
            if (!allocator.Failed()) {
                ASSERT_FALSE(outOfMemory);
                EXPECT_EQ(CheckRegions(oldText, newText, regions), "");
                break;
            }
            ASSERT_TRUE(outOfMemory);
            ASSERT_EQ(regions.m_aRegions.size(), 1u);
            EXPECT_EQ(regions.m_aRegions[0].m_strText, "kept");
        }
    }
}

// C++ allocations (the script's runs, the regions) fail from each one on in
// turn, while the engine's own never do: each run either succeeds or throws
// std::bad_alloc out of the hunk function, which stops the engine without
// unwinding through it, with the regions untouched and every block of the
// engine given back.
TEST_F(DiffFailureTest, OutOfMemoryOutsideTheEngineIsBadAlloc) {
    std::mt19937 random(7);
    const std::string similar = RandomText(random, 400);
    std::string edited = similar;
    edited.replace(50, 100, RandomText(random, 120));
    const std::pair<std::string, std::string> pairs[] = {
        {"abc", "aXc"},
        {std::string("same\0old", 8), std::string("same\0new", 8)},
        {similar, edited},
    };
    for (const auto& [oldText, newText] : pairs) {
        CCountingAllocator allocator;
        allocator.Install();
        for (long failFrom = 0;; ++failFrom) {
            CRegions regions;
            regions.m_aRegions.emplace_back(REGION_COPY, "kept", 0);
            std::string message;
            bool outOfMemory = false;
            bool failed = false;
            {
                CFailingNew failing(failFrom);
                try {
                    DiffTexts(oldText, newText, regions);
                } catch (const std::bad_alloc&) {
                    outOfMemory = true;
                } catch (const char* text) {
                    message = text;
                }
                failed = failing.Failed();
            }
            SCOPED_TRACE("failing from allocation " + std::to_string(failFrom));
            ASSERT_EQ(allocator.Live(), 0);
            ASSERT_EQ(message, "");
            if (!failed) {
                EXPECT_FALSE(outOfMemory);
                EXPECT_EQ(CheckRegions(oldText, newText, regions), "");
                break;
            }
            ASSERT_TRUE(outOfMemory);
            ASSERT_EQ(regions.m_aRegions.size(), 1u);
            EXPECT_EQ(regions.m_aRegions[0].m_strText, "kept");
        }
    }
}

}  // namespace
