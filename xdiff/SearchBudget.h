// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How far the O(NP) search goes before the banded bit-parallel LCS is the
// cheaper way: the cost of a pass of the band, and the search run round by
// round while the rounds still to come cost less than the band they may save.
// Cheap bounds of the distance (the counts of the symbols below, a chain of
// long shared runs above) tell how far that is, and what the search has
// learnt is where the band starts when it gives up.

#include "xdiff/BitParallelLcs.h"
#include "xdiff/DistanceBounds.h"
#include "xdiff/EditMarks.h"
#include "xdiff/NpSearch.h"

// The costs below are in word steps of the bit-parallel LCS (the search
// tells its own in them). A row of a pass of the bit-parallel LCS costs this
// beside its words, and an old record (its pattern bit, the band's edge
// passing it, the traceback's walk over it) this much.
constexpr long kRowCost = 30;
constexpr long kColumnCost = 3;
// The search keeps at most this many points (4 bytes each) for tracing its
// script back; beyond it the band is cheaper anyway on all but the longest
// pairs.
constexpr double kMaxNpKept = 1 << 22;

// Word steps of a pass of the bit-parallel LCS with its traceback in the
// band for `distance`. The band spans distance + 1 diagonals; its pruning
// keeps about half of those off the diagonal of the end, none of the
// difference of the lengths, which every script crosses.
inline double BandCost(long n, long m, long distance) {
    const long delta = n > m ? n - m : m - n;
    const long bandWords = (distance + delta) / (2 * kWordBits) + 2;
    const long words = bandWords < WordsFor(n) ? bandWords : WordsFor(n);
    return static_cast<double>(m) * static_cast<double>(2 * words + kRowCost) +
           static_cast<double>(kColumnCost) * static_cast<double>(n);
}

// What the search has learnt of the distance when it gives up: it is at
// least `ruledOut` and `lower`, at most `upper`, and about `estimate`.
struct CDistanceKnown {
    long ruledOut = 0;
    long lower = 0;
    long upper = 0;
    long estimate = 0;
};

// The O(NP) search while it stays cheaper than the band: returns true with
// the script marked, or false with what it found out of the distance.
// `failed` tells that memory ran out.
template <typename Records>
bool MarkBySearch(const Records& records, long n, long m, const CEditMarks& marks,
                  CDistanceKnown& known, bool& failed) {
    failed = false;
    const bool oldShorter = n <= m;
    const long shorter = oldShorter ? n : m;
    const long longer = oldShorter ? m : n;
    const long delta = longer - shorter;
    known = {delta, delta, n + m, delta};
    // Over the shorter side as A; the rule prefers deleting an old record.
    const Records view = oldShorter ? records : records.Swapped();
    const CEditMarks viewMarks =
        oldShorter ? marks : CEditMarks{marks.m_pInserted, marks.m_pDeleted};
    CNpSearch<Records> search(view, shorter, longer, oldShorter);
    search.Init();
    auto finish = [&](long last) {
        if (!search.Run(last)) {
            failed = true;
            return false;
        }
        known.ruledOut = delta + 2 * search.NextRound();
        if (search.Found()) {
            search.Trace(viewMarks);
        }
        return search.Found();
    };
    // The steps from round `from` on through round `to`, in the band's units.
    auto cost = [&](long from, long to) {
        return search.StepCost() * (search.StepsThrough(to) - search.StepsThrough(from - 1));
    };
    auto tooDear = [&](long from, long to) {
        return search.StepsThrough(to) > kMaxNpKept ||
               cost(from, to) > BandCost(n, m, delta + 2 * to);
    };
    // Round by round. Every time the steps have doubled (from a pass over
    // both sides, which is what the counts of the symbols cost, on), the way
    // gone so far tells about how many rounds the rest takes, as edits are
    // mostly spread evenly: the search stops when the rest costs more than
    // the band for the distance it suggests. It stops anyway once the steps
    // from the start, to the least distance still possible, cost more than
    // the band for that distance, so that it never costs more than the band
    // it may save.
    double checkpoint = static_cast<double>(n + m);
    for (;;) {
        const long next = search.NextRound();
        if (next > 0 && search.StepsThrough(next - 1) >= checkpoint) {
            if (checkpoint == static_cast<double>(n + m) &&
                !CountBound(records, n, m, known.lower)) {
                failed = true;
                return false;
            }
            checkpoint *= 2;
            const double reach = search.Reach();
            const double rounds = reach > 0 ? kEstimateMargin * static_cast<double>(next) / reach
                                            : static_cast<double>(shorter);
            known.estimate =
                delta +
                2 * static_cast<long>(rounds < static_cast<double>(shorter) ? rounds : shorter);
            if (tooDear(next, (known.estimate - delta) / 2)) {
                break;
            }
        }
        const long least = (known.lower - delta) / 2 > next ? (known.lower - delta) / 2 : next;
        if (tooDear(0, least)) {
            break;
        }
        if (finish(next) || failed) {
            return !failed;
        }
    }
    // With a distance in sight, the search goes on to it when that costs
    // less than the band for it.
    CAnchorBound<Records> anchors(records);
    if (!anchors.Bound(n, m, known.upper)) {
        failed = true;
        return false;
    }
    const long rounds = (known.upper - delta) / 2;
    if (rounds >= search.NextRound() && !tooDear(search.NextRound(), rounds)) {
        return finish(rounds) || failed ? !failed : false;
    }
    return false;
}
