#include "xdiff/xmyers.h"

bool CMyersDiff::Init(long n, long m) {
    // A path never needs more than (n + m + 1) / 2 edits to meet the other
    // half; diagonals -d - 1 .. d + 1 are read.
    long reach = (n + m + 1) / 2 + 2;
    std::size_t size = static_cast<std::size_t>(2 * reach + 1);
    return m_aForward.Allocate(size) && m_aBackward.Allocate(size);
}

// a and b are the subproblem, both non-empty without a common first or last
// element. Forward paths start at (0, 0) on diagonal k = x - y; backward paths
// start at (n, m) and are kept in reversed coordinates x' = n - x, y' = m - y
// on diagonal k' = x' - y', so forward diagonal k faces backward diagonal
// delta - k.
bool CMyersDiff::FindMiddleSnake(const int* a, long n, const int* b, long m, long budget,
                                 CSnake& snake) {
    const long delta = n - m;
    const bool odd = (delta & 1) != 0;
    const long maxD = (n + m + 1) / 2;
    long* vf = m_aForward.Data() + maxD + 2;
    long* vb = m_aBackward.Data() + maxD + 2;
    vf[1] = 0;
    vb[1] = 0;
    for (long d = 0; d <= maxD; ++d) {
        if (budget >= 0 && 2 * d - 1 > budget) {
            return false;
        }
        for (long k = -d; k <= d; k += 2) {
            long x = (k == -d || (k != d && vf[k - 1] < vf[k + 1])) ? vf[k + 1] : vf[k - 1] + 1;
            long y = x - k;
            const long x0 = x, y0 = y;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            vf[k] = x;
            const long kb = delta - k;
            if (odd && kb >= -(d - 1) && kb <= d - 1 && x + vb[kb] >= n) {
                snake = {x0, y0, x, y, 2 * d - 1};
                return true;
            }
        }
        for (long k = -d; k <= d; k += 2) {
            long x = (k == -d || (k != d && vb[k - 1] < vb[k + 1])) ? vb[k + 1] : vb[k - 1] + 1;
            long y = x - k;
            const long x0 = x, y0 = y;
            while (x < n && y < m && a[n - 1 - x] == b[m - 1 - y]) {
                ++x;
                ++y;
            }
            vb[k] = x;
            const long kf = delta - k;
            if (!odd && kf >= -d && kf <= d && vf[kf] + x >= n) {
                snake = {n - x, m - y, n - x0, m - y0, 2 * d};
                return true;
            }
        }
    }
    return false;  // not reached: the halves meet within maxD
}

bool CMyersDiff::Diff(const int* a, long lo1, long hi1, const int* b, long lo2, long hi2,
                      const CEditMarks& marks, long budget) {
    while (lo1 < hi1 && lo2 < hi2 && a[lo1] == b[lo2]) {
        ++lo1;
        ++lo2;
    }
    while (lo1 < hi1 && lo2 < hi2 && a[hi1 - 1] == b[hi2 - 1]) {
        --hi1;
        --hi2;
    }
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
    if (!FindMiddleSnake(a + lo1, hi1 - lo1, b + lo2, hi2 - lo2, budget, snake)) {
        return false;
    }
    // The budget is proven sufficient for the whole subproblem now.
    Diff(a, lo1, lo1 + snake.m_nX0, b, lo2, lo2 + snake.m_nY0, marks, -1);
    Diff(a, lo1 + snake.m_nX1, hi1, b, lo2 + snake.m_nY1, hi2, marks, -1);
    return true;
}
