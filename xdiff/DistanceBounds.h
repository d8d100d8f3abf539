// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cheap bounds of the edit distance of two record ranges, for choosing how to
// search for it.
//
// Lower: a common subsequence holds at most the smaller count of each
// symbol, so the distance is at least the sum of the counts' differences.
//
// Upper: any common subsequence gives a script. Long runs of equal records
// are found by hashing grams of the new records at every kAnchorStep-th
// position and looking up the gram at every old position; the heaviest chain
// of runs that follow each other in both ranges is such a subsequence. On
// texts with moved blocks or a rotation this is the distance or close to it;
// where nothing long is shared it is about n + m, and says nothing.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "xdiff/Allocator.h"

// Grams shorter than this match by chance too often on small alphabets.
constexpr long kAnchorGram = 24;
// Every run of at least kAnchorGram + kAnchorStep - 1 records holds a sampled gram.
constexpr long kAnchorStep = 8;

template <typename Records>
bool CountBound(const Records& records, long n, long m, long& bound) {
    if constexpr (requires { Records::kSymbols; }) {
        // Four tables, so that the counts of a symbol do not wait for each
        // other; the loops are a good part of what the bounds cost. Short
        // sides take one: clearing and summing the others would cost more.
        constexpr int kTables = 4;
        constexpr long kShortSides = 4096;
        const int tables = n + m < kShortSides ? 1 : kTables;
        int32_t counts[kTables][Records::kSymbols];
        std::memset(counts, 0, sizeof counts[0] * static_cast<std::size_t>(tables));
        long i = 0;
        if (tables == kTables) {
            for (; i + kTables <= n; i += kTables) {
                for (int t = 0; t < kTables; ++t) {
                    ++counts[t][records.OldSymbol(i + t)];
                }
            }
        }
        for (; i < n; ++i) {
            ++counts[0][records.OldSymbol(i)];
        }
        long j = 0;
        if (tables == kTables) {
            for (; j + kTables <= m; j += kTables) {
                for (int t = 0; t < kTables; ++t) {
                    --counts[t][records.NewSymbol(j + t)];
                }
            }
        }
        for (; j < m; ++j) {
            --counts[0][records.NewSymbol(j)];
        }
        bound = 0;
        for (int c = 0; c < Records::kSymbols; ++c) {
            long count = counts[0][c];
            for (int t = 1; t < tables; ++t) {
                count += counts[t][c];
            }
            bound += count < 0 ? -count : count;
        }
        return true;
    } else {
        CEngineArray<long> counts;
        if (!counts.AllocateZeroed(static_cast<std::size_t>(records.Alphabet()))) {
            return false;
        }
        for (long i = 0; i < n; ++i) {
            ++counts[static_cast<std::size_t>(records.OldSymbol(i))];
        }
        for (long j = 0; j < m; ++j) {
            --counts[static_cast<std::size_t>(records.NewSymbol(j))];
        }
        bound = 0;
        for (std::size_t s = 0; s < counts.Count(); ++s) {
            bound += counts[s] < 0 ? -counts[s] : counts[s];
        }
        return true;
    }
}

template <typename Records>
class CAnchorBound {
public:
    explicit CAnchorBound(const Records& records) : m_records(records) {}

    // The distance of a script made of a chain of long runs; n + m when there
    // are none. Returns false when memory runs out.
    bool Bound(long n, long m, long& bound) {
        bound = n + m;
        if (n < kAnchorGram || m < kAnchorGram) {
            return true;
        }
        long common = 0;
        if (!IndexNew(m) || !FindRuns(n, m) || !Chain(common)) {
            return false;
        }
        bound = n + m - 2 * common;
        return true;
    }

private:
    static constexpr uint64_t kBase = 0x9E3779B97F4A7C15ull;
    static constexpr uint64_t kEmpty = 0;  // slot values: 0 empty, 1 ambiguous, else j + 2
    static constexpr uint64_t kAmbiguous = 1;

    struct CRun {
        long m_nOld;
        long m_nNew;
        long m_nLength;
    };

    static uint64_t Symbol(int symbol) { return static_cast<uint64_t>(symbol) + 1; }

    template <typename SymbolAt>
    static uint64_t GramHash(SymbolAt symbolAt, long at) {
        uint64_t hash = 0;
        for (long k = 0; k < kAnchorGram; ++k) {
            hash = hash * kBase + Symbol(symbolAt(at + k));
        }
        return hash;
    }

    std::size_t SlotOf(uint64_t hash) const {
        return static_cast<std::size_t>((hash * kBase) >> m_nShift);
    }

    bool IndexNew(long m) {
        const long grams = (m - kAnchorGram) / kAnchorStep + 1;
        int bits = 4;
        while ((long{1} << bits) < 2 * grams) {
            ++bits;
        }
        m_nShift = 64 - bits;
        m_nMask = (std::size_t{1} << bits) - 1;
        if (!m_aKeys.Allocate(std::size_t{1} << bits) ||
            !m_aValues.AllocateZeroed(std::size_t{1} << bits)) {
            return false;
        }
        auto newSymbol = [this](long j) { return m_records.NewSymbol(j); };
        for (long j = 0; j + kAnchorGram <= m; j += kAnchorStep) {
            const uint64_t hash = GramHash(newSymbol, j);
            for (std::size_t slot = SlotOf(hash);; slot = (slot + 1) & m_nMask) {
                if (m_aValues[slot] == kEmpty) {
                    m_aKeys[slot] = hash;
                    m_aValues[slot] = static_cast<uint64_t>(j) + 2;
                    break;
                }
                if (m_aKeys[slot] == hash) {
                    m_aValues[slot] = kAmbiguous;
                    break;
                }
            }
        }
        return true;
    }

    // The new position of a gram sampled once, or -1.
    long Find(uint64_t hash) const {
        for (std::size_t slot = SlotOf(hash); m_aValues[slot] != kEmpty;
             slot = (slot + 1) & m_nMask) {
            if (m_aKeys[slot] == hash) {
                return m_aValues[slot] == kAmbiguous ? -1 : static_cast<long>(m_aValues[slot] - 2);
            }
        }
        return -1;
    }

    // Runs of equal records, apart in the old range and in its order.
    bool FindRuns(long n, long m) {
        if (!m_aRuns.Allocate(static_cast<std::size_t>(n / kAnchorGram + 1))) {
            return false;
        }
        m_nRuns = 0;
        uint64_t power = 1;  // kBase ** (kAnchorGram - 1)
        for (long k = 1; k < kAnchorGram; ++k) {
            power *= kBase;
        }
        auto oldSymbol = [this](long i) { return m_records.OldSymbol(i); };
        long end = 0;  // where the last run ends in the old range
        long i = 0;
        uint64_t hash = GramHash(oldSymbol, 0);
        for (;;) {
            const long j = Find(hash);
            if (j >= 0) {
                const long limit = n - i < m - j ? n - i : m - j;
                const long ahead = m_records.RunForward(i, j, limit);
                if (ahead >= kAnchorGram) {
                    const long backLimit = i - end < j ? i - end : j;
                    const long back = m_records.RunBackward(i, j, backLimit);
                    m_aRuns[static_cast<std::size_t>(m_nRuns++)] = {i - back, j - back,
                                                                    back + ahead};
                    end = i + ahead;
                    if (end + kAnchorGram > n) {
                        break;
                    }
                    i = end;
                    hash = GramHash(oldSymbol, i);
                    continue;
                }
            }
            if (i + kAnchorGram >= n) {
                break;
            }
            hash =
                (hash - power * Symbol(oldSymbol(i))) * kBase + Symbol(oldSymbol(i + kAnchorGram));
            ++i;
        }
        return true;
    }

    // The most records in a chain of runs that follow each other in both
    // ranges. The runs come in their old order and apart there, so only the
    // new order is to be kept: a prefix maximum over where the runs end in
    // the new range, those ends numbered in their order.
    bool Chain(long& common) {
        common = 0;
        if (m_nRuns == 0) {
            return true;
        }
        const auto runs = static_cast<std::size_t>(m_nRuns);
        CEngineArray<long> ends;
        CEngineArray<long> best;  // a Fenwick tree over the ends, 1 .. runs
        if (!ends.Allocate(runs) || !best.AllocateZeroed(runs + 1)) {
            return false;
        }
        for (std::size_t r = 0; r < runs; ++r) {
            ends[r] = m_aRuns[r].m_nNew + m_aRuns[r].m_nLength;
        }
        std::sort(ends.Data(), ends.Data() + runs);
        for (std::size_t r = 0; r < runs; ++r) {
            const CRun& run = m_aRuns[r];
            // Ends at or before the run's start, and the run's own end.
            const auto before = static_cast<std::size_t>(
                std::upper_bound(ends.Data(), ends.Data() + runs, run.m_nNew) - ends.Data());
            const auto own = static_cast<std::size_t>(
                std::lower_bound(ends.Data(), ends.Data() + runs, run.m_nNew + run.m_nLength) -
                ends.Data() + 1);
            long chain = 0;
            for (std::size_t k = before; k > 0; k -= k & (~k + 1)) {
                chain = best[k] > chain ? best[k] : chain;
            }
            chain += run.m_nLength;
            common = chain > common ? chain : common;
            for (std::size_t k = own; k <= runs; k += k & (~k + 1)) {
                best[k] = chain > best[k] ? chain : best[k];
            }
        }
        return true;
    }

    const Records& m_records;
    int m_nShift = 0;
    std::size_t m_nMask = 0;
    CEngineArray<uint64_t> m_aKeys;    // gram hashes
    CEngineArray<uint64_t> m_aValues;  // what is known of each
    CEngineArray<CRun> m_aRuns;
    long m_nRuns = 0;
};
