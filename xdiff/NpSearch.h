// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The O(NP) search (S. Wu, U. Manber, G. Myers and W. Miller, "An O(NP)
// Sequence Comparison Algorithm", IPL 35, 1990), which refines Myers' O(ND)
// greedy search ("An O(ND) Difference Algorithm and Its Variations", 1986).
// A is the shorter side (M records), B the longer (N), delta = N - M, and
// diagonal k = y - x holds the points (x, y). A script deletes P records of A
// beside the delta + P of B that any script must take, and P is found in
// rounds p = 0, 1, ...: round p takes each diagonal from -p to delta + p to
// the furthest point that a path with at most p moves along A (at most
// p - (k - delta) above delta) reaches. The rounds cost delta + 2p + 1 steps
// each, so a pair whose lengths differ much, or whose shorter side is nearly
// contained in the longer, costs little more than reading it.
//
// Every round is kept, so the script is traced back from the end without a
// second search, and the tracing can choose among the minimal scripts: a
// point lies on a minimal path exactly when its round reaches it (the least
// moves along A grow along a diagonal), which the kept rounds answer at once.

#include <cstdint>

#include "xdiff/Allocator.h"
#include "xdiff/EditMarks.h"

template <typename Records>
class CNpSearch {
    static constexpr double kStepCost = 2.5;
    static constexpr double kOftenEqualStepCost = 6;

public:
    // `records` has the shorter side as its old records (M <= N < 2^31 - 2,
    // as its points are 32-bit). The marks
    // of Trace are in the same terms: m_pDeleted for A, m_pInserted for B.
    // `preferA` chooses a move along A (else along B) where both lead to a
    // minimal script.
    CNpSearch(const Records& records, long shorter, long longer, bool preferA)
        : m_records(records),
          m_nM(shorter),
          m_nN(longer),
          m_nDelta(longer - shorter),
          m_bPreferA(preferA) {}

    void Init() { m_bOftenEqual = OftenEqual(); }

    // What a step costs, in word steps of the bit-parallel LCS (measured on
    // prose, on random texts of 2 to 255 letters, and on periodic texts, at
    // 512 bytes to 64 KiB): a step with a test of its first pair about 1.9
    // ns, a step that compares a word at once about 4.5 ns, against about
    // 0.75 ns for a unit of the band's cost.
    double StepCost() const { return m_bOftenEqual ? kOftenEqualStepCost : kStepCost; }

    // Steps the round p takes, and all rounds up to it together.
    long RoundSteps(long p) const { return m_nDelta + 2 * p + 1; }
    double StepsThrough(long p) const {
        return static_cast<double>(p + 1) * static_cast<double>(m_nDelta + 1) +
               static_cast<double>(p) * static_cast<double>(p + 1);
    }

    // The next round to run: every round before it is done and has not
    // reached the end, so P is at least this.
    long NextRound() const { return m_nNextRound; }
    bool Found() const { return m_nFound >= 0; }
    // Deletions plus insertions of the script found.
    long Distance() const { return m_nDelta + 2 * m_nFound; }

    // Runs the rounds up to `last` or until the end is reached. Returns false
    // when memory runs out.
    bool Run(long last) {
        while (!Found() && m_nNextRound <= last) {
            if (!Reserve(m_nNextRound)) {
                return false;
            }
            if (m_nNextRound == 0) {
                m_bOftenEqual ? Round<true, true>(0) : Round<false, true>(0);
            } else if (m_bOftenEqual) {
                Round<true, false>(m_nNextRound);
            } else {
                Round<false, false>(m_nNextRound);
            }
            ++m_nNextRound;
        }
        return true;
    }

    // How far the last round got along the way from (0, 0) to (M, N): the
    // most of x + y on its diagonals, over M + N.
    double Reach() const {
        const long p = m_nNextRound - 1;
        if (p < 0) {
            return 0;
        }
        const int32_t* const kept = m_aKept.Data() + RoundStart(p, m_nDelta) + p;
        long most = 0;
        for (long k = -p; k <= m_nDelta + p; ++k) {
            const long along = 2 * static_cast<long>(kept[k]) - k;  // x + y
            most = along > most ? along : most;
        }
        return static_cast<double>(most) / static_cast<double>(m_nM + m_nN);
    }

    // Marks the script found: read back from the end, a pair of equal records
    // is matched, and otherwise the preferred move is taken whenever the
    // script stays minimal with it.
    void Trace(const CEditMarks& marks) const {
        long x = m_nM;
        long y = m_nN;
        long h = m_nFound;  // moves along A of a minimal path to (x, y)
        while (x > 0 && y > 0) {
            const long run = m_records.RunBackward(x, y, x < y ? x : y);
            if (run > 0) {
                x -= run;
                y -= run;
                continue;
            }
            const long k = y - x;
            if (!m_bPreferA && k - 1 <= m_nDelta) {
                const long from = y;
                y = MovesAlongB(x, y, h, marks);
                if (y < from) {
                    continue;
                }
            }
            const bool alongA =
                m_bPreferA ? h > 0 && Reaches(h - 1, k + 1, y) : !Reaches(h, k - 1, y - 1);
            if (alongA) {
                marks.m_pDeleted[--x] = 1;
                --h;
            } else {
                marks.m_pInserted[--y] = 1;
            }
        }
        while (x > 0) {
            marks.m_pDeleted[--x] = 1;
        }
        while (y > 0) {
            marks.m_pInserted[--y] = 1;
        }
    }

private:
    // Where round p's points begin among the kept ones.
    static std::size_t RoundStart(long p, long delta) {
        return static_cast<std::size_t>(p) * static_cast<std::size_t>(delta + 1) +
               static_cast<std::size_t>(p) * static_cast<std::size_t>(p - 1 > 0 ? p - 1 : 0);
    }

    bool Reserve(long p) {
        const std::size_t end = RoundStart(p, m_nDelta) + static_cast<std::size_t>(RoundSteps(p));
        if (end <= m_aKept.Count()) {
            return true;
        }
        std::size_t capacity = m_aKept.Count() ? m_aKept.Count() : static_cast<std::size_t>(end);
        while (capacity < end) {
            capacity *= 2;
        }
        return m_aKept.Resize(capacity);
    }

    // Where the moves along B from (x, y) end, preferred and taken while a
    // minimal path goes on from them and no pair of records is equal: a run of
    // deletions, as in a file that lost a part, in one tight loop. From a
    // diagonal up to delta on, every point of the run is kept by round h, one
    // diagonal after the other.
    long MovesAlongB(long x, long y, long h, const CEditMarks& marks) const {
        const int32_t* const kept = m_aKept.Data() + RoundStart(h, m_nDelta) + h - x;  // by y
        const int a = m_records.OldSymbol(x - 1);
        const long lowest = x - h > 0 ? x - h : 0;  // y on diagonal -h
        while (y > lowest && m_records.NewSymbol(y - 1) != a && kept[y - 1] >= y - 1) {
            marks.m_pInserted[--y] = 1;
        }
        return y;
    }

    // Whether the point on diagonal k at y is reached with h moves along A:
    // round h keeps it for a diagonal up to delta, and round h + (k - delta)
    // above, where each diagonal costs one more move back along A.
    bool Reaches(long h, long k, long y) const {
        const long round = h + (k > m_nDelta ? k - m_nDelta : 0);
        if (h < 0 || round > m_nFound || k < -round) {
            return false;
        }
        return m_aKept[RoundStart(round, m_nDelta) + static_cast<std::size_t>(k + round)] >= y;
    }

    // Whether two records picked at random are equal often enough (on a
    // small alphabet) that testing the first pair of a snake mispredicts more
    // than a run of bytes compared a word at a time costs. Judged from a
    // sample of the symbols.
    bool OftenEqual() const {
        if constexpr (requires { Records::kSymbols; }) {
            constexpr double kOftenEqual = 0.15;
            int32_t aCounts[Records::kSymbols] = {};
            int32_t bCounts[Records::kSymbols] = {};
            // Every 8th symbol or so: the steps between samples, 1 to 16,
            // come from a multiplicative hash of where the last one was, so
            // that no text periodic in a power of two shows only some of its
            // symbols.
            auto step = [](long at) {
                constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;  // 2^64 / golden ratio
                constexpr int kStepBits = 4;
                return 1 + static_cast<long>((static_cast<uint64_t>(at) * kMultiplier) >>
                                             (64 - kStepBits));
            };
            long aSampled = 0;
            long bSampled = 0;
            for (long i = 0; i < m_nM; i += step(i), ++aSampled) {
                ++aCounts[m_records.OldSymbol(i)];
            }
            for (long j = 0; j < m_nN; j += step(j), ++bSampled) {
                ++bCounts[m_records.NewSymbol(j)];
            }
            double pairs = 0;
            for (int c = 0; c < Records::kSymbols; ++c) {
                pairs += static_cast<double>(aCounts[c]) * static_cast<double>(bCounts[c]);
            }
            return aSampled > 0 && bSampled > 0 &&
                   pairs >
                       kOftenEqual * static_cast<double>(aSampled) * static_cast<double>(bSampled);
        } else {
            return false;
        }
    }

    // One round: the diagonals below delta upwards (each takes the move down
    // from k - 1 of this round or the move along A from k + 1 of the last),
    // those above delta downwards, then delta itself. The last round is read
    // from where it was kept, and the point just made stays at hand. Round 0
    // (kFirst) has no round before it: each diagonal moves down from the one
    // below.
    template <bool kOftenEqual, bool kFirst>
    void Round(long p) {
        const Records records = m_records;  // a local no store below can change
        const long m = m_nM;
        const long n = m_nN;
        const long delta = m_nDelta;
        int32_t* const kept = m_aKept.Data() + RoundStart(p, delta) + p;  // at diagonal 0
        // The last round at diagonal 0: its diagonal k lies at k + 1 here.
        const int32_t* const last =
            kFirst ? nullptr : m_aKept.Data() + RoundStart(p - 1, delta) + p - 1;
        auto snake = [&](long y, long k) {
            const long x = y - k;
            if (kOftenEqual) {
                // No test of the first pair: a run a word at a time takes no
                // guess of the branches.
                y += records.ShortRunForward(x, y, m - x < n - y ? m - x : n - y);
            } else if (x < m && y < n && records.Equal(x, y)) {
                y += records.RunForward(x, y, m - x < n - y ? m - x : n - y);
            }
            kept[k] = static_cast<int32_t>(y);
            return y;
        };
        auto lastAt = [&](long k) { return kFirst ? -1L : static_cast<long>(last[k]); };
        long below = -1;  // the point of diagonal k - 1 in this round
        for (long k = -p; k < delta; ++k) {
            const long down = below + 1;
            const long along = lastAt(k + 1);
            below = snake(down > along ? down : along, k);
        }
        long above = -1;  // the point of diagonal k + 1 in this round
        for (long k = delta + p; k > delta; --k) {
            const long down = lastAt(k - 1) + 1;
            above = snake(down > above ? down : above, k);
        }
        const long down = below + 1;
        if (snake(down > above ? down : above, delta) == n) {
            m_nFound = p;
        }
    }

    const Records& m_records;
    long m_nM;
    long m_nN;
    long m_nDelta;
    bool m_bPreferA;
    bool m_bOftenEqual = false;
    long m_nNextRound = 0;
    long m_nFound = -1;             // P once found
    CEngineArray<int32_t> m_aKept;  // every round's furthest points, round after round
};
