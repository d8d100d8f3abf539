#pragma once

// Myers' O(ND) difference algorithm with its linear-space refinement
// (E. W. Myers, "An O(ND) Difference Algorithm and Its Variations",
// Algorithmica 1, 1986): the middle snake of a shortest edit script splits
// the problem in two, and each half is solved the same way. Time grows with
// the length times the distance, so it suits similar files.
//
// Under a budget the furthest points of every round are kept as well (the
// budget bounds their number), and the two halves of the script are traced
// back from them instead of being searched again, which halves the work.

#include <cstdint>
#include <limits>

#include "xdiff/Allocator.h"

struct CEditMarks {
    char* m_pDeleted;   // one flag per old record
    char* m_pInserted;  // one flag per new record
};

template <typename Records>
class CMyersDiff {
public:
    explicit CMyersDiff(const Records& records) : m_records(records) {}

    // Prepares the tables for up to n old and m new records, for a first
    // budget and the largest that Diff will get after it (-1: none).
    bool Init(long n, long m, long budget, long largest) {
        m_nMostRounds = (n + m + 1) / 2;
        const long rounds = Rounds(largest);
        m_nReach = rounds + 1;
        const auto size = static_cast<std::size_t>(2 * m_nReach + 1);
        if (!m_aPaths.Allocate(2 * size)) {
            return false;
        }
        m_pForward = m_aPaths.Data() + m_nReach;
        m_pBackward = m_aPaths.Data() + size + m_nReach;
        m_bOftenEqual = OftenEqual(n, m);
        m_bTrace = budget >= 0 && n < std::numeric_limits<int32_t>::max() &&
                   m < std::numeric_limits<int32_t>::max();
        return Reserve(budget);
    }

    // Makes room to keep the rounds of a larger budget (up to the largest
    // of Init); the rounds kept so far stay.
    bool Reserve(long budget) {
        if (!m_bTrace) {
            return true;
        }
        // Rounds 0 .. rounds of each direction, round d holding d + 1 points.
        const long rounds = Rounds(budget);
        const auto points =
            static_cast<std::size_t>(rounds + 1) * static_cast<std::size_t>(rounds + 2) / 2;
        if (points <= m_aForwardTrace.Count()) {
            return true;
        }
        return m_aForwardTrace.Resize(points) && m_aBackwardTrace.Resize(points);
    }

    // Marks a minimal script for old [lo1, hi1) against new [lo2, hi2). With
    // a budget >= 0 it gives up as soon as the distance proves larger, leaving
    // the marks of this range as they were, and returns false; called again
    // on the same range with a larger budget, it goes on where it stopped.
    bool Diff(long lo1, long hi1, long lo2, long hi2, const CEditMarks& marks, long budget) {
        const long head = m_records.RunForward(lo1, lo2, Min(hi1 - lo1, hi2 - lo2));
        lo1 += head;
        lo2 += head;
        const long tail = m_records.RunBackward(hi1, hi2, Min(hi1 - lo1, hi2 - lo2));
        hi1 -= tail;
        hi2 -= tail;
        if (lo1 == hi1 || lo2 == hi2) {
            if (budget >= 0 && (hi1 - lo1) + (hi2 - lo2) > budget) {
                return false;
            }
            for (long i = lo1; i < hi1; ++i) {
                marks.m_pDeleted[i] = 1;
            }
            for (long j = lo2; j < hi2; ++j) {
                marks.m_pInserted[j] = 1;
            }
            return true;
        }
        CSnake snake;
        const bool trace = m_bTrace && budget >= 0;
        const long firstRound = m_nResumeRound;
        m_nResumeRound = 0;  // the halves below start afresh
        const long n = hi1 - lo1;
        const long m = hi2 - lo2;
        const bool found =
            Search(trace, (n - m) % 2 != 0, lo1, n, lo2, m, budget, firstRound, snake);
        if (!found) {
            return false;
        }
        if (trace && TraceHalves(lo1, hi1 - lo1, lo2, hi2 - lo2, snake, marks)) {
            return true;
        }
        // The whole range fits the budget now; its halves need no check.
        // The direction that found the middle snake holds a minimal script
        // of its own half all the same; only the other half is searched.
        if (trace) {
            const CEngineArray<int32_t>& found =
                snake.m_bForward ? m_aForwardTrace : m_aBackwardTrace;
            TracePath(found, snake.m_bForward, lo1, hi1 - lo1, lo2, hi2 - lo2, snake.m_nRound,
                      snake.m_nDiagonal, marks);
        }
        if (!trace || !snake.m_bForward) {
            Diff(lo1, lo1 + snake.m_nX0, lo2, lo2 + snake.m_nY0, marks, -1);
        }
        if (!trace || snake.m_bForward) {
            Diff(lo1 + snake.m_nX1, hi1, lo2 + snake.m_nY1, hi2, marks, -1);
        }
        return true;
    }

private:
    struct CSnake {
        long m_nX0, m_nY0, m_nX1, m_nY1;  // from (x0, y0) to (x1, y1), relative to the range
        // Where it was found: the round and diagonal of the direction that
        // found it, and the facing point of the other direction's last round
        // (its diagonal, and the point where its last snake began).
        bool m_bForward;
        long m_nRound;
        long m_nDiagonal;
        long m_nOtherDiagonal;
    };

    static long Min(long a, long b) { return a < b ? a : b; }

    // The rounds a search under `budget` may begin: the halves of a path
    // meet within (n + m + 1) / 2 rounds, and the round that exceeds the
    // budget is the last one begun; round d touches diagonals -d - 1 .. d + 1.
    long Rounds(long budget) const {
        return budget >= 0 && (budget + 1) / 2 + 1 < m_nMostRounds ? (budget + 1) / 2 + 1
                                                                   : m_nMostRounds;
    }

    // Whether two records picked at random are equal often enough (on a
    // small alphabet) that testing the first pair of a snake mispredicts more
    // than a run of bytes compared a word at a time costs. Judged from a
    // sample of the symbols.
    bool OftenEqual(long n, long m) const {
        if constexpr (requires { Records::kSymbols; }) {
            constexpr long kSampleStep = 8;
            constexpr double kOftenEqual = 0.15;
            long oldCounts[Records::kSymbols] = {};
            long newCounts[Records::kSymbols] = {};
            long oldSampled = 0;
            long newSampled = 0;
            for (long i = 0; i < n; i += kSampleStep, ++oldSampled) {
                ++oldCounts[m_records.OldSymbol(i)];
            }
            for (long j = 0; j < m; j += kSampleStep, ++newSampled) {
                ++newCounts[m_records.NewSymbol(j)];
            }
            double pairs = 0;
            for (int c = 0; c < Records::kSymbols; ++c) {
                pairs += static_cast<double>(oldCounts[c]) * static_cast<double>(newCounts[c]);
            }
            return oldSampled > 0 && newSampled > 0 &&
                   pairs > kOftenEqual * static_cast<double>(oldSampled) *
                               static_cast<double>(newSampled);
        } else {
            (void)n;
            (void)m;
            return false;
        }
    }
    static long Max(long a, long b) { return a > b ? a : b; }

    // Far below any x, even after a move adds one.
    static constexpr long kNoPath = -(1L << 60);

    // FindMiddleSnake with the choices that stay fixed over a search made
    // at compile time, out of its inner loops.
    bool Search(bool trace, bool odd, long lo1, long n, long lo2, long m, long budget,
                long firstRound, CSnake& snake) {
        if (m_bOftenEqual) {
            return trace ? Search<true, true>(odd, lo1, n, lo2, m, budget, firstRound, snake)
                         : Search<true, false>(odd, lo1, n, lo2, m, budget, firstRound, snake);
        }
        return trace ? Search<false, true>(odd, lo1, n, lo2, m, budget, firstRound, snake)
                     : Search<false, false>(odd, lo1, n, lo2, m, budget, firstRound, snake);
    }
    template <bool kOftenEqual, bool kTrace>
    bool Search(bool odd, long lo1, long n, long lo2, long m, long budget, long firstRound,
                CSnake& snake) {
        return odd ? FindMiddleSnake<kOftenEqual, kTrace, true>(lo1, n, lo2, m, budget, firstRound,
                                                                snake)
                   : FindMiddleSnake<kOftenEqual, kTrace, false>(lo1, n, lo2, m, budget, firstRound,
                                                                 snake);
    }

    // The range holds n old records from lo1 and m new ones from lo2, both
    // non-empty, without a common first or last record. Forward paths start
    // at (0, 0) on diagonal k = x - y; backward paths start at (n, m) and are
    // kept in reversed coordinates x' = n - x, y' = m - y on diagonal
    // k' = x' - y', so forward diagonal k faces backward diagonal delta - k.
    template <bool kOftenEqual, bool kTrace, bool kOdd>
    bool FindMiddleSnake(long lo1, long n, long lo2, long m, long budget, long firstRound,
                         CSnake& snake) {
        const long delta = n - m;
        const long maxD = (n + m + 1) / 2;
        // A copy of the records, from the range's start: a local that no store
        // of the loops below can change.
        const Records records = m_records.Shifted(lo1, lo2);
        // The same from the range's last records, for the backward search:
        // old n - 1 - x and new m - 1 - y are at -x and -y there.
        const Records ends = records.Shifted(n - 1, m - 1);
        long* vf = m_pForward;
        long* vb = m_pBackward;
        // The diagonals just outside the ones of round d hold kNoPath, so that
        // the better of the two moves onto a diagonal is a plain maximum.
        if (firstRound == 0) {
            vf[-1] = vb[-1] = kNoPath;
            vf[1] = vb[1] = 0;
        }
        for (long d = firstRound; d <= maxD; ++d) {
            if (d > 0) {
                vf[-d - 1] = vf[d + 1] = vb[-d - 1] = vb[d + 1] = kNoPath;
            }
            // No path of fewer than 2d - 1 edits is left.
            if (budget >= 0 && 2 * d - 1 > budget) {
                m_nResumeRound = d;  // nothing of round d is done yet
                return false;
            }
            int32_t* keep = kTrace ? m_aForwardTrace.Data() + TraceIndex(d, -d) : nullptr;
            // The furthest point of round d on diagonal k; x0 is where its
            // last snake begins.
            auto forward = [&](long k, long& x0) {
                long x = Max(vf[k - 1] + 1, vf[k + 1]);  // right from k - 1, or down from k + 1
                long y = x - k;
                x0 = x;
                if (kOftenEqual) {
                    // No test of the first pair: a run a word at a time
                    // takes no guess of the branches.
                    x += records.ShortRunForward(x, y, Min(n - x, m - y));
                } else if (x < n && y < m && records.Equal(x, y)) {
                    x += records.RunForward(x, y, Min(n - x, m - y));
                }
                vf[k] = x;
                if constexpr (kTrace) {
                    *keep++ = static_cast<int32_t>(x);
                }
                return x;
            };
            long k = -d;
            long x0 = 0;
            if (kOdd && d > 0) {
                // The diagonals that face one of the backward's last round
                // (odd distances meet there) are checked for a meeting.
                const long from = Min(Max(-d, delta - d + 1), d + 2);
                const long to = Min(d, delta + d - 1);
                for (; k < from; k += 2) {
                    forward(k, x0);
                }
                for (; k <= to; k += 2) {
                    const long x = forward(k, x0);
                    if (x + vb[delta - k] >= n) {
                        snake = {x0, x0 - k, x, x - k, true, d, k, delta - k};
                        return true;
                    }
                }
            }
            for (; k <= d; k += 2) {
                forward(k, x0);
            }
            keep = kTrace ? m_aBackwardTrace.Data() + TraceIndex(d, -d) : nullptr;
            auto backward = [&](long k, long& x0) {
                long x = Max(vb[k - 1] + 1, vb[k + 1]);
                long y = x - k;
                x0 = x;
                if (kOftenEqual) {
                    x += records.ShortRunBackward(n - x, m - y, Min(n - x, m - y));
                } else if (x < n && y < m && ends.Equal(-x, -y)) {
                    x += records.RunBackward(n - x, m - y, Min(n - x, m - y));
                }
                vb[k] = x;
                if constexpr (kTrace) {
                    *keep++ = static_cast<int32_t>(x);
                }
                return x;
            };
            k = -d;
            if (!kOdd) {
                // The backward diagonals that face one of the forward's round d.
                const long from = Min(Max(-d, delta - d), d + 2);
                const long to = Min(d, delta + d);
                for (; k < from; k += 2) {
                    backward(k, x0);
                }
                for (; k <= to; k += 2) {
                    const long x = backward(k, x0);
                    if (vf[delta - k] + x >= n) {
                        snake = {n - x, m - x + k, n - x0, m - x0 + k, false, d, k, delta - k};
                        return true;
                    }
                }
            }
            for (; k <= d; k += 2) {
                backward(k, x0);
            }
        }
        return false;  // not reached: the halves meet within maxD
    }

    static std::size_t TraceIndex(long d, long k) {
        return static_cast<std::size_t>(d) * static_cast<std::size_t>(d + 1) / 2 +
               static_cast<std::size_t>((k + d) / 2);
    }

    // The furthest x of round d on diagonal k as kept, or kNoPath outside
    // the round's diagonals.
    static long Kept(const CEngineArray<int32_t>& trace, long d, long k) {
        if (d < 0 || k < -d || k > d) {
            return kNoPath;
        }
        return trace[TraceIndex(d, k)];
    }

    // Where a snake of round d on diagonal k began: behind the move onto it.
    // The move is the one the search took (ties go to the move down).
    static long SnakeStart(const CEngineArray<int32_t>& trace, long d, long k, bool& fromLeft) {
        if (d == 0) {
            fromLeft = false;
            return 0;
        }
        const long right = Kept(trace, d - 1, k - 1) + 1;
        const long down = Kept(trace, d - 1, k + 1);
        fromLeft = right > down;
        return fromLeft ? right : down;
    }

    // Marks the edits of the path of one direction that ends in round d on
    // diagonal k at point x (in that direction's coordinates), which must lie
    // on the round's last snake. `forward` tells the direction.
    void TracePath(const CEngineArray<int32_t>& trace, bool forward, long lo1, long n, long lo2,
                   long m, long d, long k, const CEditMarks& marks) {
        for (; d > 0; --d) {
            bool fromLeft = false;
            const long start = SnakeStart(trace, d, k, fromLeft);
            if (fromLeft) {
                // From x - 1 to x on diagonal k - 1: an old record.
                marks.m_pDeleted[lo1 + (forward ? start - 1 : n - start)] = 1;
                --k;
            } else {
                // Down from diagonal k + 1: a new record.
                const long y = start - k;
                marks.m_pInserted[lo2 + (forward ? y - 1 : m - y)] = 1;
                ++k;
            }
        }
    }

    // Marks both halves of the script around a middle snake from the kept
    // rounds, when the two directions' paths share a point on its diagonal;
    // returns false (marking nothing) when they do not.
    bool TraceHalves(long lo1, long n, long lo2, long m, const CSnake& snake,
                     const CEditMarks& marks) {
        const CEngineArray<int32_t>& found = snake.m_bForward ? m_aForwardTrace : m_aBackwardTrace;
        const CEngineArray<int32_t>& other = snake.m_bForward ? m_aBackwardTrace : m_aForwardTrace;
        // The found direction's last snake, in its own coordinates.
        bool fromLeft = false;
        const long foundStart = SnakeStart(found, snake.m_nRound, snake.m_nDiagonal, fromLeft);
        const long foundEnd = Kept(found, snake.m_nRound, snake.m_nDiagonal);
        // The other direction's last round: odd distances meet one round
        // short of the found one.
        const long otherRound = snake.m_bForward ? snake.m_nRound - 1 : snake.m_nRound;
        const long otherStart = SnakeStart(other, otherRound, snake.m_nOtherDiagonal, fromLeft);
        const long otherEnd = Kept(other, otherRound, snake.m_nOtherDiagonal);
        // Both on one diagonal; in the found direction's coordinates the other
        // snake runs from n - otherEnd to n - otherStart.
        const long low = foundStart > n - otherEnd ? foundStart : n - otherEnd;
        const long high = foundEnd < n - otherStart ? foundEnd : n - otherStart;
        if (low > high) {
            return false;
        }
        TracePath(found, snake.m_bForward, lo1, n, lo2, m, snake.m_nRound, snake.m_nDiagonal,
                  marks);
        TracePath(other, !snake.m_bForward, lo1, n, lo2, m, otherRound, snake.m_nOtherDiagonal,
                  marks);
        return true;
    }

    const Records& m_records;
    CEngineArray<long> m_aPaths;  // the furthest x per diagonal, forward then backward
    long m_nReach = 0;            // diagonals -reach .. reach
    long m_nMostRounds = 0;       // the rounds of a search without a budget
    long* m_pForward = nullptr;   // at diagonal 0
    long* m_pBackward = nullptr;
    long m_nResumeRound = 0;                // where a search that gave up goes on
    bool m_bTrace = false;                  // keep the rounds
    bool m_bOftenEqual = false;             // run the snakes without testing their first pair
    CEngineArray<int32_t> m_aForwardTrace;  // the furthest x of every round and diagonal
    CEngineArray<int32_t> m_aBackwardTrace;
};
