// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/SketchCandidates.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "compare/ParallelFor.h"

namespace {

// Similar pairs looked at per removed topic, the most promising first.
constexpr std::size_t kCandidatesPerTopic = 4;
// Sketch values are spread over this many buckets by their low bits.
constexpr std::size_t kValueBuckets = 256;

// The sketch values of one side: (SortOrder(value) << 32 | position in the
// list of topics) of each, bucket by bucket (a value's low bits name its
// bucket), where `starts` says where each bucket begins.
struct CSketchValues {
    std::unique_ptr<uint64_t[]> keys;
    std::vector<std::size_t> starts;
    std::vector<std::size_t> next;  // per part and bucket: its count, then where its values go
    std::vector<uint8_t> counts;    // per topic: its number of values, close at hand
};

std::size_t BucketOf(uint32_t value) {
    return value & (kValueBuckets - 1);
}
// What the values of a bucket are sorted by: equal values stay together,
// and the high bits, which a least value mostly leaves clear, become as
// varied as the rest, so that dealing the values by them nearly sorts.
uint32_t SortOrder(uint32_t value) {
    return value * 0x9E3779B1u;
}
// The topics of a side are counted and placed in parts, a thread each.
constexpr std::size_t kValueParts = 8;
std::size_t PartStart(std::size_t topics, std::size_t part) {
    return topics * part / kValueParts;
}

// Counts the values of a part of the topics per bucket, into `next`.
void CountPart(const CSketchedTopics& side, std::size_t part, CSketchValues& values) {
    std::size_t* counts = &values.next[part * kValueBuckets];
    for (std::size_t k = PartStart(side.listed.size(), part);
         k < PartStart(side.listed.size(), part + 1); ++k) {
        const CTopicSketch& sketch = side.sketches[side.listed[k]];
        values.counts[k] = sketch.m_nCount;
        for (int v = 0; v < sketch.m_nCount; ++v) {
            ++counts[BucketOf(sketch.m_aValues[v])];
        }
    }
}

// Turns the counts into where each bucket, and each part's values in it,
// begin, and makes room for the values.
void SizeValues(CSketchValues& values) {
    std::size_t at = 0;
    for (std::size_t bucket = 0; bucket < kValueBuckets; ++bucket) {
        values.starts[bucket] = at;
        for (std::size_t part = 0; part < kValueParts; ++part) {
            std::size_t& next = values.next[part * kValueBuckets + bucket];
            const std::size_t count = next;
            next = at;
            at += count;
        }
    }
    values.starts[kValueBuckets] = at;
    // Left unset: they are written before they are read, by threads.
    values.keys = std::make_unique_for_overwrite<uint64_t[]>(at);
}

void FillPart(const CSketchedTopics& side, std::size_t part, CSketchValues& values) {
    std::size_t* next = &values.next[part * kValueBuckets];
    for (auto k = uint32_t(PartStart(side.listed.size(), part));
         k < PartStart(side.listed.size(), part + 1); ++k) {
        const CTopicSketch& sketch = side.sketches[side.listed[k]];
        for (int v = 0; v < sketch.m_nCount; ++v) {
            const uint32_t value = sketch.m_aValues[v];
            values.keys[next[BucketOf(value)]++] = (uint64_t(SortOrder(value)) << 32) | k;
        }
    }
}

// Puts the keys of one bucket in order of their values, equal values
// together in any order of positions (the meetings come out the same),
// in place and in the cache: the keys are first dealt by the kTopBits
// high bits of their values, swapped along the cycles of the deal, and
// then insertion finishes, moving a key only past other values that
// share those bits, which are few. Should insertion move too much (the
// values were made alike on purpose), a sort in place takes over.
// Throws nothing and takes no memory but a little of the stack.
constexpr int kTopBits = 10;
void SortBucket(CSketchValues& values, std::size_t bucket) {
    uint64_t* keys = values.keys.get() + values.starts[bucket];
    const std::size_t n = values.starts[bucket + 1] - values.starts[bucket];
    auto valueOf = [](uint64_t key) { return uint32_t(key >> 32); };
    auto byValue = [&](uint64_t x, uint64_t y) { return valueOf(x) < valueOf(y); };
    if (n > UINT32_MAX) {
        std::sort(keys, keys + n, byValue);
        return;
    }
    constexpr int kDigits = 1 << kTopBits;
    constexpr int kShift = 64 - kTopBits;
    uint32_t ends[kDigits] = {};
    for (std::size_t i = 0; i < n; ++i) {
        ++ends[keys[i] >> kShift];
    }
    uint32_t next[kDigits];  // where the next key of each digit goes
    uint32_t at = 0;
    for (int d = 0; d < kDigits; ++d) {
        next[d] = at;
        at += ends[d];
        ends[d] = at;
    }
    for (int d = 0; d < kDigits; ++d) {
        while (next[d] < ends[d]) {
            uint64_t key = keys[next[d]];
            for (auto digit = std::size_t(key >> kShift); digit != std::size_t(d);
                 digit = std::size_t(key >> kShift)) {
                std::swap(key, keys[next[digit]++]);
            }
            keys[next[d]++] = key;
        }
    }
    std::size_t moves = 0;
    for (std::size_t i = 1; i < n && moves <= 4 * n; ++i) {
        const uint64_t key = keys[i];
        std::size_t j = i;
        for (; j > 0 && byValue(key, keys[j - 1]); --j) {
            keys[j] = keys[j - 1];
        }
        keys[j] = key;
        moves += i - j;
    }
    if (moves > 4 * n) {
        std::sort(keys, keys + n, byValue);
    }
}

// Calls meet(old position, new position) once per value a sorted old and
// new bucket share, unless either side has it more often than a common
// phrase.
template <class Meet>
void MergeBucket(const CSketchValues& olds, const CSketchValues& news, std::size_t bucket,
                 Meet meet) {
    const uint64_t* a = olds.keys.get() + olds.starts[bucket];
    const std::size_t aSize = olds.starts[bucket + 1] - olds.starts[bucket];
    const uint64_t* b = news.keys.get() + news.starts[bucket];
    const std::size_t bSize = news.starts[bucket + 1] - news.starts[bucket];
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < aSize && j < bSize) {
        const uint32_t va = uint32_t(a[i] >> 32);
        const uint32_t vb = uint32_t(b[j] >> 32);
        if (va != vb) {
            va < vb ? ++i : ++j;
            continue;
        }
        std::size_t iEnd = i;
        while (iEnd < aSize && uint32_t(a[iEnd] >> 32) == va) {
            ++iEnd;
        }
        std::size_t jEnd = j;
        while (jEnd < bSize && uint32_t(b[jEnd] >> 32) == va) {
            ++jEnd;
        }
        if (jEnd - j <= kCommonSketchValue && iEnd - i <= kCommonSketchValue) {
            for (std::size_t x = i; x < iEnd; ++x) {
                for (std::size_t y = j; y < jEnd; ++y) {
                    meet(uint32_t(a[x]), uint32_t(b[y]));
                }
            }
        }
        i = iEnd;
        j = jEnd;
    }
}

// The inverse of SortOrder: odd multipliers are invertible modulo 2^32, and
// Newton's steps double the bits of an inverse that are right.
constexpr uint32_t InverseOf(uint32_t odd) {
    uint32_t inverse = odd;  // right in its lowest 3 bits
    for (int step = 0; step < 4; ++step) {
        inverse *= 2 - odd * inverse;
    }
    return inverse;
}
uint32_t ValueOf(uint64_t key) {
    constexpr uint32_t kInverse = InverseOf(0x9E3779B1u);
    static_assert(kInverse * 0x9E3779B1u == 1);
    return uint32_t(key >> 32) * kInverse;
}

// What NoteCommon notes per listed topic of a side.
struct CCommonNotes {
    std::vector<uint8_t>* common;  // how many of its values are common phrases
    std::vector<uint32_t>* least;  // or null: the least of them
    std::vector<uint64_t>* mix;    // or null: their mixed hashes, XORed
};

// Notes, for each listed topic of one side, what it holds of the values that
// more than kCommonSketchValue topics of the side hold. The buckets go on
// threads; a topic's values lie in several buckets, so the notes are made
// atomically (in whatever order, with the same result).
void NoteCommon(const CSketchValues& values, CCommonNotes notes, std::size_t bucketsWorthAThread) {
    const std::size_t topics = values.counts.size();
    notes.common->assign(topics, 0);
    if (notes.least) {
        notes.least->assign(topics, UINT32_MAX);
        notes.mix->assign(topics, 0);
    }
    ParallelFor(
        kValueBuckets,
        [&](std::size_t bucket) {
            const uint64_t* keys = values.keys.get() + values.starts[bucket];
            const std::size_t size = values.starts[bucket + 1] - values.starts[bucket];
            for (std::size_t i = 0; i < size;) {
                std::size_t end = i + 1;
                while (end < size && keys[end] >> 32 == keys[i] >> 32) {
                    ++end;
                }
                for (std::size_t k = i; end - i > kCommonSketchValue && k < end; ++k) {
                    const auto topic = std::size_t(uint32_t(keys[k]));
                    std::atomic_ref<uint8_t>((*notes.common)[topic])
                        .fetch_add(1, std::memory_order_relaxed);
                    if (!notes.least) {
                        continue;
                    }
                    const uint32_t value = ValueOf(keys[k]);
                    std::atomic_ref<uint64_t>((*notes.mix)[topic])
                        .fetch_xor(uint64_t(value) * 0x9E3779B97F4A7C15ull,
                                   std::memory_order_relaxed);
                    std::atomic_ref<uint32_t> lowest((*notes.least)[topic]);
                    uint32_t seen = lowest.load(std::memory_order_relaxed);
                    while (value < seen &&
                           !lowest.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
                    }
                }
                i = end;
            }
        },
        bucketsWorthAThread);
}

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> SketchCandidates(CSketchedTopics oldSide,
                                                            CSketchedTopics newSide,
                                                            CCommonPhrases* common,
                                                            ETelling telling) {
    const std::vector<uint32_t>& olds = oldSide.listed;
    const std::vector<uint32_t>& news = newSide.listed;
    CSketchValues a;
    CSketchValues b;
    for (CSketchValues* values : {&a, &b}) {
        values->starts.assign(kValueBuckets + 1, 0);
        values->next.assign(kValueParts * kValueBuckets, 0);
    }
    a.counts.resize(olds.size());
    b.counts.resize(news.size());
    // The parts of both sides on threads, when there are many topics.
    constexpr std::size_t kWorthThreads = 16384;
    const std::size_t partsWorthAThread =
        olds.size() + news.size() >= kWorthThreads ? 1 : 2 * kValueParts;
    auto inParts = [&](auto work) {
        ParallelFor(
            2 * kValueParts,
            [&](std::size_t item) {
                const std::size_t part = item % kValueParts;
                if (item < kValueParts) {
                    work(oldSide, part, a);
                } else {
                    work(newSide, part, b);
                }
            },
            partsWorthAThread);
    };
    inParts(CountPart);
    SizeValues(a);
    SizeValues(b);
    // One side after the other, each side's sketches given back once its
    // values are placed: the values take more room than the sketches.
    ParallelFor(
        kValueParts, [&](std::size_t part) { FillPart(oldSide, part, a); }, partsWorthAThread);
    oldSide.sketches.reset();
    ParallelFor(
        kValueParts, [&](std::size_t part) { FillPart(newSide, part, b); }, partsWorthAThread);
    newSide.sketches.reset();

    // Each bucket pair sorted, then its meetings (old position, new
    // position) gathered. Threads only for many values: waking one costs
    // more than sorting a few thousand.
    constexpr std::size_t kValuesWorthThreads = std::size_t(1) << 16;
    const bool wide = a.starts.back() + b.starts.back() >= kValuesWorthThreads;
    const std::size_t bucketsWorthAThread = wide ? kValueBuckets / 16 : kValueBuckets + 1;
    ParallelFor(
        kValueBuckets,
        [&](std::size_t bucket) {
            SortBucket(a, bucket);
            SortBucket(b, bucket);
        },
        bucketsWorthAThread);
    std::vector<std::pair<uint32_t, uint32_t>> meetings =
        GatherInParts<std::pair<uint32_t, uint32_t>>(
            kValueBuckets,
            [&](std::size_t bucket, std::pair<uint32_t, uint32_t>* out) {
                std::size_t count = 0;
                MergeBucket(a, b, bucket, [&](uint32_t o, uint32_t n) {
                    if (out) {
                        out[count] = {o, n};
                    }
                    ++count;
                });
                return count;
            },
            bucketsWorthAThread);
    if (common) {
        NoteCommon(a, {&common->oldCommon, &common->oldLeast, &common->oldMix},
                   bucketsWorthAThread);
        NoteCommon(b, {&common->newCommon, &common->newLeast, &common->newMix},
                   bucketsWorthAThread);
        common->oldCounts = a.counts;
        common->newCounts = b.counts;
    }
    if (telling == ETelling::OwnValues) {
        // Common phrases tell nothing: the values a sketch holds count without them.
        std::vector<uint8_t> shared;
        for (CSketchValues* values : {&a, &b}) {
            NoteCommon(*values, {&shared, nullptr, nullptr}, bucketsWorthAThread);
            for (std::size_t k = 0; k < shared.size(); ++k) {
                values->counts[k] = uint8_t(values->counts[k] - shared[k]);
            }
        }
    }
    a.keys.reset();
    b.keys.reset();
    // The fewer values of the sketches of two listed topics.
    auto fewestValues = [&](uint32_t o, uint32_t n) {
        return std::min<int>(a.counts[o], b.counts[n]);
    };

    // The new positions each old topic met, old topic by old topic.
    std::vector<uint32_t> metFrom(olds.size() + 1, 0);
    for (const auto& meeting : meetings) {
        ++metFrom[meeting.first + 1];
    }
    for (std::size_t o = 0; o < olds.size(); ++o) {
        metFrom[o + 1] += metFrom[o];
    }
    std::vector<uint32_t> met(meetings.size());
    {
        std::vector<uint32_t> next(metFrom.begin(), metFrom.end() - 1);
        for (const auto& [o, n] : meetings) {
            met[next[o]++] = n;
        }
    }
    meetings = {};

    // The new positions an old topic keeps as candidates, into `kept`;
    // returns how many.
    auto select = [&](uint32_t o, uint32_t* kept) -> std::size_t {
        const uint32_t from = metFrom[o];
        const uint32_t to = metFrom[o + 1];
        // Most topics meet none, or one other by one value: a candidate
        // only when a sketch holds no more than that value.
        if (to - from <= 1) {
            if (from < to && fewestValues(o, met[from]) <= 1) {
                kept[0] = met[from];
                return 1;
            }
            return 0;
        }
        // Each value of a sketch meets at most so many topics.
        constexpr std::size_t kMostMet = kSketchSize * kCommonSketchValue;
        std::pair<int, uint32_t> shared[kMostMet];  // (-shared values, new position)
        std::size_t count = 0;
        for (uint32_t m = from; m < to; ++m) {
            const uint32_t k = met[m];
            auto entry =
                std::find_if(shared, shared + count, [k](const auto& e) { return e.second == k; });
            if (entry == shared + count) {
                shared[count++] = {-1, k};
            } else {
                --entry->first;
            }
        }
        // A sketch of a text with few windows holds few values; one shared
        // value is then as telling as two of a full sketch.
        std::size_t telling = 0;
        for (std::size_t e = 0; e < count; ++e) {
            if (-shared[e].first >= std::min(2, fewestValues(o, shared[e].second))) {
                shared[telling++] = shared[e];
            }
        }
        const std::size_t keep = std::min(telling, kCandidatesPerTopic);
        std::partial_sort(shared, shared + keep, shared + telling);
        for (std::size_t e = 0; e < keep; ++e) {
            kept[e] = shared[e].second;
        }
        return keep;
    };
    // In parts on threads: counted first, so that each part then writes
    // its candidates in place, in the order of the old topics.
    constexpr std::size_t kSelectParts = 64;
    constexpr std::size_t kTopicsWorthThreads = 16384;
    const std::size_t selectWorthAThread =
        olds.size() >= kTopicsWorthThreads ? 1 : kSelectParts + 1;
    auto partFrom = [&](std::size_t part) { return uint32_t(olds.size() * part / kSelectParts); };
    std::vector<std::pair<uint32_t, uint32_t>> candidates =
        GatherInParts<std::pair<uint32_t, uint32_t>>(
            kSelectParts,
            [&](std::size_t part, std::pair<uint32_t, uint32_t>* out) {
                std::size_t count = 0;
                uint32_t kept[kCandidatesPerTopic];
                for (uint32_t o = partFrom(part); o < partFrom(part + 1); ++o) {
                    const std::size_t made = select(o, kept);
                    for (std::size_t k = 0; k < made; ++k, ++count) {
                        if (out) {
                            out[count] = {olds[o], news[kept[k]]};
                        }
                    }
                }
                return count;
            },
            selectWorthAThread);
    return candidates;
}
