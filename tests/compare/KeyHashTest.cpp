// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "compare/KeyHash.h"
#include "compare/Matching.h"
#include "tools/zhpgen/CollidingNames.h"

namespace {

using KeyedSet = std::unordered_set<std::string_view, CKeyHash>;

// The key 00 01 .. 0f and the messages 00 01 .. (n-1) of the algorithm's paper.
const SipHashKey kReferenceKey{0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};

std::string Counting(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += char(i);
    }
    return s;
}

std::size_t LargestBucket(const KeyedSet& set) {
    std::size_t largest = 0;
    for (std::size_t b = 0; b < set.bucket_count(); ++b) {
        largest = std::max(largest, set.bucket_size(b));
    }
    return largest;
}

// Far above what a random spread of these counts puts in one bucket (about 7),
// and far below the counts themselves.
constexpr std::size_t kSpreadBucket = 24;

TEST(SipHashTest, GivesThePublishedValues) {
    EXPECT_EQ(SipHash24(kReferenceKey, Counting(0)), 0x726fdb47dd0e0e31ull);
    EXPECT_EQ(SipHash24(kReferenceKey, Counting(15)), 0xa129ca6149be45e5ull);
}

// Every byte and the length count: names that differ anywhere, or only in
// trailing zero bytes, hash apart, in every position of the 8-byte words.
TEST(SipHashTest, EveryByteAndTheLengthCount) {
    std::set<uint64_t> seen;
    std::size_t made = 0;
    for (std::size_t length = 0; length <= 24; ++length) {
        const std::string base(length, 'k');
        seen.insert(SipHash13(kReferenceKey, base));
        seen.insert(SipHash13(kReferenceKey, base + '\0'));
        made += 2;
        for (std::size_t i = 0; i < length; ++i) {
            std::string flipped = base;
            flipped[i] ^= 1;
            seen.insert(SipHash13(kReferenceKey, flipped));
            ++made;
        }
    }
    EXPECT_EQ(seen.size(), made);
}

TEST(SipHashTest, TheKeyChangesEveryHash) {
    const SipHashKey other{kReferenceKey.k0, kReferenceKey.k1 ^ 1};
    for (std::size_t n = 0; n < 20; ++n) {
        EXPECT_NE(SipHash13(kReferenceKey, Counting(n)), SipHash13(other, Counting(n))) << n;
    }
}

TEST(ProcessHashKeyTest, IsDrawnOnceAndIsNoFixedKey) {
    const SipHashKey& key = ProcessHashKey();
    EXPECT_EQ(&key, &ProcessHashKey());
    EXPECT_FALSE(key.k0 == 0 && key.k1 == 0);
    EXPECT_EQ(CKeyHash()("name"), SipHash13(key, "name"));
}

// Names aimed at the standard library's hash all share one value there, and
// scatter under the keyed hash.
TEST(CollidingNamesTest, NamesAimedAtThePublicHashScatterUnderTheKeyedOne) {
    const auto names = NamesCollidingUnderStdHash(4096);
    ASSERT_EQ(names.size(), 4096u);
    const std::hash<std::string_view> publicHash;
    KeyedSet keyed;
    for (const std::string& name : names) {
        EXPECT_EQ(publicHash(name), publicHash(names.front()));
        keyed.insert(name);
    }
    EXPECT_EQ(keyed.size(), names.size());
    EXPECT_LE(LargestBucket(keyed), kSpreadBucket);
}

// Whoever knows a key can fill one bucket with names; under any other key the
// same names scatter. So the process's secret key is all that stands between
// a crafted file and a quadratic matching, and it suffices.
TEST(CollidingNamesTest, NamesAimedAtOneKeyFillOneBucketOnlyUnderThatKey) {
    const SipHashKey testKey{0x1234, 0x5678};
    const std::size_t count = 500;
    KeyedSet aimedAt(0, CKeyHash(testKey));
    aimedAt.reserve(count);
    const std::size_t buckets = aimedAt.bucket_count();
    const auto names = NamesInOneBucket(testKey, buckets, 3, count);
    KeyedSet other(0, CKeyHash(SipHashKey{0x1234, 0x5679}));
    KeyedSet process;
    for (const std::string& name : names) {
        aimedAt.insert(name);
        other.insert(name);
        process.insert(name);
    }
    ASSERT_EQ(aimedAt.bucket_count(), buckets);
    EXPECT_EQ(aimedAt.bucket_size(3), count);
    EXPECT_LE(LargestBucket(other), kSpreadBucket);
    EXPECT_LE(LargestBucket(process), kSpreadBucket);
}

// The matching over crafted names gives the same result as over any names.
TEST(CollidingNamesTest, MatchingPairsCraftedNames) {
    const auto names = NamesCollidingUnderStdHash(4096);
    const std::vector<std::string> kept(names.begin(), names.begin() + 3000);
    std::vector<std::string> renewed(kept.rbegin(), kept.rend());
    renewed.push_back(names.back() + "x");
    for (const bool asTopics : {false, true}) {
        const auto oldHelp = HelpOfNames(names, asTopics);
        const auto copy = HelpOfNames(names, asTopics);
        const auto newHelp = HelpOfNames(renewed, asTopics);
        CFolderDiff root;
        EXPECT_FALSE(CompareHelp(oldHelp.get(), copy.get(), root));
        EXPECT_EQ((asTopics ? root.m_sameElements.size() : root.m_sameGroups.size()), names.size());

        ASSERT_TRUE(CompareHelp(oldHelp.get(), newHelp.get(), root));
        const std::size_t same = asTopics ? root.m_sameElements.size() : root.m_sameGroups.size();
        const std::size_t removed =
            asTopics ? root.m_removedElements.size() : root.m_removedGroups.size();
        const std::size_t added =
            asTopics ? root.m_addedElements.size() : root.m_addedGroups.size();
        EXPECT_EQ(same, kept.size()) << (asTopics ? "topics" : "folders");
        EXPECT_EQ(removed, names.size() - kept.size());
        EXPECT_EQ(added, 1u);
    }
}

}  // namespace
