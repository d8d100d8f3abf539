// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One side contained in the other. When the shorter side is a subsequence of
// the longer, every record of the longer side that the embedding leaves over
// is an edit, and no script can be shorter. The rule's script reads back from
// the end, so each record of the shorter side is matched to the last equal one
// left.

#include <cstring>

#include "xdiff/EditMarks.h"

// Marks the script of the embedding, or marks nothing and returns false when
// the shorter side does not fit, which it shows after at most delta + 1
// records that do not match.
template <typename Records>
bool MarkEmbedding(const Records& records, long n, long m, const CEditMarks& marks) {
    const bool oldShorter = n < m;
    const Records view = oldShorter ? records : records.Swapped();
    char* const extra = oldShorter ? marks.m_pInserted : marks.m_pDeleted;
    const long longLength = oldShorter ? m : n;
    long s = oldShorter ? n : m;
    long l = longLength;
    while (s > 0) {
        // A byte first: where runs are short (every other record extra), a
        // comparison of words would only wait for its loads.
        if (!view.Equal(s - 1, l - 1)) {
            if (l == s) {
                std::memset(extra + l, 0, static_cast<std::size_t>(longLength - l));
                return false;
            }
            extra[--l] = 1;
        } else if (s == 1 || !view.Equal(s - 2, l - 2)) {
            --s;
            --l;
        } else {
            const long run = view.RunBackward(s, l, s);
            s -= run;
            l -= run;
        }
    }
    std::memset(extra, 1, static_cast<std::size_t>(l));
    return true;
}
