#pragma once

// Myers' O(ND) difference algorithm with its linear-space refinement
// (E. W. Myers, "An O(ND) Difference Algorithm and Its Variations",
// Algorithmica 1, 1986): the middle snake of a shortest edit script splits
// the problem in two, and each half is solved the same way. Time grows with
// the length times the distance, so it suits similar files.

#include "xdiff/Allocator.h"

struct CEditMarks {
    char* m_pDeleted;   // one flag per old record
    char* m_pInserted;  // one flag per new record
};

template <typename Records>
class CMyersDiff {
public:
    explicit CMyersDiff(const Records& records) : m_records(records) {}

    // Prepares the tables for up to n old and m new records and the budget
    // that Diff will get (-1: none).
    bool Init(long n, long m, long budget) {
        // The halves of a path meet within (n + m + 1) / 2 rounds, and the
        // round that exceeds the budget is the last one begun; round d
        // touches diagonals -d - 1 .. d + 1.
        long rounds = (n + m + 1) / 2;
        if (budget >= 0 && (budget + 1) / 2 + 1 < rounds) {
            rounds = (budget + 1) / 2 + 1;
        }
        m_nReach = rounds + 1;
        const auto size = static_cast<std::size_t>(2 * m_nReach + 1);
        if (!m_aPaths.Allocate(2 * size)) {
            return false;
        }
        m_pForward = m_aPaths.Data() + m_nReach;
        m_pBackward = m_aPaths.Data() + size + m_nReach;
        return true;
    }

    // Marks a minimal script for old [lo1, hi1) against new [lo2, hi2). With
    // a budget >= 0 it gives up as soon as the distance proves larger, leaving
    // the marks of this range as they were, and returns false.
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
        if (!FindMiddleSnake(lo1, hi1 - lo1, lo2, hi2 - lo2, budget, snake)) {
            return false;
        }
        // The whole range fits the budget now; its halves need no check.
        Diff(lo1, lo1 + snake.m_nX0, lo2, lo2 + snake.m_nY0, marks, -1);
        Diff(lo1 + snake.m_nX1, hi1, lo2 + snake.m_nY1, hi2, marks, -1);
        return true;
    }

private:
    struct CSnake {
        long m_nX0, m_nY0, m_nX1, m_nY1;  // from (x0, y0) to (x1, y1), relative to the range
    };

    static long Min(long a, long b) { return a < b ? a : b; }
    static long Max(long a, long b) { return a > b ? a : b; }

    // Far below any x, even after a move adds one.
    static constexpr long kNoPath = -(1L << 60);

    // The range holds n old records from lo1 and m new ones from lo2, both
    // non-empty, without a common first or last record. Forward paths start
    // at (0, 0) on diagonal k = x - y; backward paths start at (n, m) and are
    // kept in reversed coordinates x' = n - x, y' = m - y on diagonal
    // k' = x' - y', so forward diagonal k faces backward diagonal delta - k.
    bool FindMiddleSnake(long lo1, long n, long lo2, long m, long budget, CSnake& snake) {
        const long delta = n - m;
        const bool odd = (delta & 1) != 0;
        const long maxD = (n + m + 1) / 2;
        long* vf = m_pForward;
        long* vb = m_pBackward;
        // The diagonals just outside the ones of round d hold kNoPath, so that
        // the better of the two moves onto a diagonal is a plain maximum.
        vf[-1] = vb[-1] = kNoPath;
        vf[1] = vb[1] = 0;
        for (long d = 0; d <= maxD; ++d) {
            if (d > 0) {
                vf[-d - 1] = vf[d + 1] = vb[-d - 1] = vb[d + 1] = kNoPath;
            }
            // No path of fewer than 2d - 1 edits is left.
            if (budget >= 0 && 2 * d - 1 > budget) {
                return false;
            }
            for (long k = -d; k <= d; k += 2) {
                long x = Max(vf[k - 1] + 1, vf[k + 1]);  // right from k - 1, or down from k + 1
                long y = x - k;
                const long x0 = x, y0 = y;
                if (x < n && y < m && m_records.Equal(lo1 + x, lo2 + y)) {
                    const long run = m_records.RunForward(lo1 + x, lo2 + y, Min(n - x, m - y));
                    x += run;
                    y += run;
                }
                vf[k] = x;
                const long kb = delta - k;
                if (odd && kb >= -(d - 1) && kb <= d - 1 && x + vb[kb] >= n) {
                    snake = {x0, y0, x, y};
                    return true;
                }
            }
            for (long k = -d; k <= d; k += 2) {
                long x = Max(vb[k - 1] + 1, vb[k + 1]);
                long y = x - k;
                const long x0 = x, y0 = y;
                if (x < n && y < m && m_records.Equal(lo1 + n - x - 1, lo2 + m - y - 1)) {
                    const long run =
                        m_records.RunBackward(lo1 + n - x, lo2 + m - y, Min(n - x, m - y));
                    x += run;
                    y += run;
                }
                vb[k] = x;
                const long kf = delta - k;
                if (!odd && kf >= -d && kf <= d && vf[kf] + x >= n) {
                    snake = {n - x, m - y, n - x0, m - y0};
                    return true;
                }
            }
        }
        return false;  // not reached: the halves meet within maxD
    }

    const Records& m_records;
    CEngineArray<long> m_aPaths;  // the furthest x per diagonal, forward then backward
    long m_nReach = 0;            // diagonals -reach .. reach
    long* m_pForward = nullptr;   // at diagonal 0
    long* m_pBackward = nullptr;
};
