// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which method marks the script. The script comes from the O(NP) search while
// that is cheap (SearchBudget.h), which covers the usual small distance of an
// edited file, one side nearly contained in the other, and lengths far apart;
// a shorter side wholly contained in the longer is embedded before that
// (Embedding.h). When the distance proves larger, the banded bit-parallel LCS
// takes over, whose cost grows with the distance only through the width of
// its band, starting from what the search has learnt of the distance; before
// the band, records that cannot match are set aside (SetAside.h). Every way
// gives the one script of the rule in xdiff.h.

#include <cstring>

#include "xdiff/BitParallelLcs.h"
#include "xdiff/EditMarks.h"
#include "xdiff/Embedding.h"
#include "xdiff/SearchBudget.h"
#include "xdiff/SetAside.h"

inline void MarkAll(long n, long m, const CEditMarks& marks) {
    std::memset(marks.m_pDeleted, 1, static_cast<std::size_t>(n));
    std::memset(marks.m_pInserted, 1, static_cast<std::size_t>(m));
}

inline CEditMarks Shifted(const CEditMarks& marks, long i, long j) {
    return {marks.m_pDeleted + i, marks.m_pInserted + j};
}

// Marks the script of the rule for the records; false when memory runs out
// or the sides are too long for the methods. The common head is left out
// only at the top (`top`), as the rule says; the common tail, matched first
// by the rule anyway, everywhere.
template <typename Records>
bool MarkScript(const Records& all, long n, long m, const CEditMarks& allMarks, bool top) {
    const long head = top ? all.RunForward(0, 0, n < m ? n : m) : 0;
    const long tail = all.RunBackward(n, m, (n < m ? n : m) - head);
    const Records records = all.Shifted(head, head);
    const CEditMarks marks = Shifted(allMarks, head, head);
    n -= head + tail;
    m -= head + tail;
    if (n == 0 || m == 0) {
        MarkAll(n, m, marks);
        return true;
    }
    if (n != m && MarkEmbedding(records, n, m, marks)) {
        return true;
    }
    // Sides of 2^31 records and more are beyond the methods' positions: no
    // script, as when memory runs out.
    if (!BitParallelFits(n, m)) {
        return false;
    }
    CDistanceKnown known;
    bool failed = false;
    if (MarkBySearch(records, n, m, marks, known, failed)) {
        return true;
    }
    if (failed) {
        return false;
    }
    // The rest is marked below the top: its head is no common head of the files.
    auto markRest = [](const Records& rest, long kept, long newCount, const CEditMarks& restMarks) {
        return MarkScript(rest, kept, newCount, restMarks, false);
    };
    if (top && MarkWithoutUnmatchable(records, n, m, marks, markRest, failed)) {
        return true;
    }
    if (failed) {
        return false;
    }
    // The band starts from the distance the search's way suggests, unless
    // the counts of the symbols rule it out.
    CBitParallelLcs<Records> lcs(records);
    long guess = known.estimate > known.ruledOut ? known.estimate : known.ruledOut;
    guess = guess > known.lower ? guess : known.lower;
    return lcs.Diff(0, n, 0, m, marks, guess, known.upper);
}
