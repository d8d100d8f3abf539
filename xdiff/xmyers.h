#pragma once

// Myers' O(ND) difference algorithm with its linear-space refinement
// (E. W. Myers, "An O(ND) Difference Algorithm and Its Variations",
// Algorithmica 1, 1986): the middle snake of a shortest edit script splits
// the problem in two, and each half is solved the same way.

#include "xdiff/xmemory.h"

struct CEditMarks {
    char* m_pDeleted;   // one flag per old record
    char* m_pInserted;  // one flag per new record
};

class CMyersDiff {
public:
    // Prepares the tables for sequences of up to n and m records.
    bool Init(long n, long m);

    // Marks a minimal script for a[lo1..hi1) against b[lo2..hi2). With a
    // budget >= 0 it gives up, marking nothing, as soon as the distance proves
    // larger than the budget, and returns false; otherwise it returns true.
    bool Diff(const int* a, long lo1, long hi1, const int* b, long lo2, long hi2,
              const CEditMarks& marks, long budget);

private:
    struct CSnake {
        long m_nX0, m_nY0, m_nX1, m_nY1;  // the snake runs from (x0, y0) to (x1, y1)
        long m_nDistance;                 // of the whole subproblem
    };
    bool FindMiddleSnake(const int* a, long n, const int* b, long m, long budget, CSnake& snake);

    CXdlArray<long> m_aForward;
    CXdlArray<long> m_aBackward;
};
