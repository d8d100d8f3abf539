// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Records that cannot match. An old record whose symbol the new side lacks is
// deleted by every script, and the rule, reading back, deletes it as soon as
// it reaches it, so leaving such records out changes nothing else: the rest is
// marked without them, and the band runs over fewer rows. New records the old
// side lacks stay: the rule takes them only after the deletions it may make
// there, which depend on the old records around them; the band steps over
// them at no cost.

#include <cstddef>

#include "xdiff/Allocator.h"
#include "xdiff/EditMarks.h"

// Records that cannot match are set aside when they are at least this share
// (1 / n) of all; fewer are not worth copying the rest.
constexpr long kSetAsideShare = 64;

// Sets aside the old records that cannot match and marks a script for the
// rest by `markRest(rest, kept, m, marks)`, which returns false when it cannot
// (memory ran out). Returns false when there are too few of them to be worth
// it, or memory runs out (`failed`).
template <typename Records, typename MarkRest>
bool MarkWithoutUnmatchable(const Records& records, long n, long m, const CEditMarks& marks,
                            MarkRest&& markRest, bool& failed) {
    using Symbol = typename Records::Symbol;
    failed = false;
    CEngineArray<unsigned char> inNew;
    if (!inNew.AllocateZeroed(static_cast<std::size_t>(records.Alphabet()))) {
        failed = true;
        return false;
    }
    for (long j = 0; j < m; ++j) {
        inNew[static_cast<std::size_t>(records.NewSymbol(j))] = 1;
    }
    auto matchable = [&](long i) {
        return inNew[static_cast<std::size_t>(records.OldSymbol(i))] != 0;
    };
    long kept = 0;
    for (long i = 0; i < n; ++i) {
        kept += matchable(i);
    }
    if ((n - kept) * kSetAsideShare < n + m) {
        return false;
    }
    CEngineArray<Symbol> oldSymbols;
    CEngineArray<long> oldAt;  // where each kept record came from
    CEngineArray<char> deleted;
    if (!oldSymbols.Allocate(static_cast<std::size_t>(kept)) ||
        !oldAt.Allocate(static_cast<std::size_t>(kept)) ||
        !deleted.AllocateZeroed(static_cast<std::size_t>(kept))) {
        failed = true;
        return false;
    }
    long k = 0;
    for (long i = 0; i < n; ++i) {
        if (matchable(i)) {
            oldSymbols[static_cast<std::size_t>(k)] = static_cast<Symbol>(records.OldSymbol(i));
            oldAt[static_cast<std::size_t>(k++)] = i;
        } else {
            marks.m_pDeleted[i] = 1;
        }
    }
    // The new records as they are, straight from where they lie.
    const Records rest = records.Over(oldSymbols.Data(), records.NewSymbols());
    if (!markRest(rest, kept, m, CEditMarks{deleted.Data(), marks.m_pInserted})) {
        failed = true;
        return false;
    }
    for (long i = 0; i < kept; ++i) {
        marks.m_pDeleted[oldAt[static_cast<std::size_t>(i)]] = deleted[static_cast<std::size_t>(i)];
    }
    return true;
}
