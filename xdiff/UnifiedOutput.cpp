// SPDX-License-Identifier: GPL-3.0-or-later
#include "xdiff/UnifiedOutput.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "xdiff/ByteScan.h"

namespace {

constexpr int kMaxDigits = 20;  // of a 64-bit number
// Room for "@@ -a,b +c,d @@" and its line feed.
constexpr std::size_t kHeaderRoom = 4 * kMaxDigits + 16;
// Output is handed to the callback in pieces of about this size.
constexpr std::size_t kFlushSize = 64 * 1024;
// Enough for a few small hunks before the buffer grows.
constexpr std::size_t kFirstBufferSize = 256;
constexpr char kNoNewline[] = "\\ No newline at end of file\n";

class COutput {
public:
    explicit COutput(xdemitcb_t* ecb) : m_pCallback(ecb) {}

    bool Reserve(std::size_t extra) {
        if (m_nUsed + extra <= m_aBuffer.Count()) {
            return true;
        }
        std::size_t capacity = m_aBuffer.Count() ? m_aBuffer.Count() : kFirstBufferSize;
        while (capacity < m_nUsed + extra) {
            capacity *= 2;
        }
        return m_aBuffer.Resize(capacity);
    }
    // Reserve() must have made room.
    void Put(const char* bytes, std::size_t size) {
        std::memcpy(m_aBuffer.Data() + m_nUsed, bytes, size);
        m_nUsed += size;
    }
    char* End() { return m_aBuffer.Data() + m_nUsed; }
    void Advance(std::size_t size) { m_nUsed += size; }
    std::size_t Used() const { return m_nUsed; }

    bool Flush() {
        if (m_nUsed == 0) {
            return true;
        }
        mmbuffer_t piece = {m_aBuffer.Data(), static_cast<long>(m_nUsed)};
        m_nUsed = 0;
        return m_pCallback->outf(m_pCallback->priv, &piece, 1) >= 0;
    }

private:
    xdemitcb_t* m_pCallback;
    CEngineArray<char> m_aBuffer;
    std::size_t m_nUsed = 0;
};

bool PutRecords(COutput& out, const CRecordSpan& span, long from, long to, char prefix) {
    if (span.m_bSingleBytes) {
        // Every record is a byte and a line feed: one reservation, no copies.
        if (!out.Reserve(static_cast<std::size_t>(3 * (to - from)))) {
            return false;
        }
        char* end = out.End();
        const char* record = span.Record(from);
        for (long k = from; k < to; ++k, record += 2) {
            end[0] = prefix;
            end[1] = record[0];
            end[2] = '\n';
            end += 3;
        }
        out.Advance(static_cast<std::size_t>(3 * (to - from)));
        return true;
    }
    for (long k = from; k < to; ++k) {
        const long size = span.RecordSize(k);
        const bool lastWithoutNewline = span.Record(k)[size - 1] != '\n';
        std::size_t need =
            static_cast<std::size_t>(size) + 2 + (lastWithoutNewline ? sizeof kNoNewline : 0);
        if (!out.Reserve(need)) {
            return false;
        }
        out.Put(&prefix, 1);
        out.Put(span.Record(k), static_cast<std::size_t>(size));
        if (lastWithoutNewline) {
            out.Put("\n", 1);
            out.Put(kNoNewline, sizeof kNoNewline - 1);
        }
    }
    return true;
}

// Writes the decimal digits of a number >= 0; returns the end.
char* PutNumber(char* to, long number) {
    char digits[kMaxDigits];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    while (count > 0) {
        *to++ = digits[--count];
    }
    return to;
}

char* PutText(char* to, const char* text) {
    while (*text) {
        *to++ = *text++;
    }
    return to;
}

// A start is the 1-based number of the first record, or for an empty range the
// number of the record behind which it lies.
long HunkStart(long first, long count) {
    return count ? first + 1 : first;
}

}  // namespace

namespace {

// Flags of 0 or 1 set in a row from `flags` on, at most `limit`.
long RunOfSetFlags(const char* flags, long limit) {
    long run = 0;
    for (; run + kWordBytes <= limit; run += kWordBytes) {
        const uint64_t unset = LoadWord(flags + run) ^ kEveryByte;
        if (unset) {
            return run + __builtin_ctzll(unset) / 8;
        }
    }
    while (run < limit && flags[run]) {
        ++run;
    }
    return run;
}

// How many runs of set flags (0 or 1) there are among `count`: the set flags
// whose left neighbour is clear, a word at a time.
long RunsOfSetFlags(const char* flags, long count) {
    long runs = 0;
    uint64_t previous = 0;  // the last word, whose top byte is the left neighbour
    long k = 0;
    for (; k + kWordBytes <= count; k += kWordBytes) {
        const uint64_t word = LoadWord(flags + k);
        // The starts are bytes of 1, summed into the top byte.
        const uint64_t starts = word & ~((word << 8) | (previous >> kTopByteShift));
        runs += static_cast<long>((starts * kEveryByte) >> kTopByteShift);
        previous = word;
    }
    for (char before = k > 0 ? flags[k - 1] : 0; k < count; before = flags[k++]) {
        runs += flags[k] && !before;
    }
    return runs;
}

// Calls `run(start, end)` for each run of set flags (0 or 1) among `count`,
// in order, from the changes between neighbours a word at a time: no load
// waits for the result of another, however short the runs.
template <class Run>
bool ForEachRunOfSetFlags(const char* flags, long count, Run run) {
    long start = -1;  // of the run under way
    auto change = [&](long at) {
        return start < 0 ? (start = at, true) : run(std::exchange(start, -1), at);
    };
    uint64_t before = 0;  // the flag in front of the word, in its low byte
    long k = 0;
    for (; k + kWordBytes <= count; k += kWordBytes) {
        const uint64_t word = LoadWord(flags + k);
        for (uint64_t changes = word ^ ((word << 8) | before); changes; changes &= changes - 1) {
            if (!change(k + __builtin_ctzll(changes) / 8)) {
                return false;
            }
        }
        before = word >> kTopByteShift;
    }
    for (; k < count; ++k) {
        if (static_cast<uint64_t>(flags[k]) != before && !change(k)) {
            return false;
        }
        before = static_cast<uint64_t>(flags[k]);
    }
    return start < 0 || run(start, count);
}

// Records unmarked on both sides in step from `deleted` and `inserted` on,
// at most `limit`: a word of marks at a time.
long UnmarkedInStep(const char* deleted, const char* inserted, long limit) {
    long same = 0;
    for (; same + kWordBytes <= limit; same += kWordBytes) {
        const uint64_t marked = LoadWord(deleted + same) | LoadWord(inserted + same);
        if (marked) {
            return same + __builtin_ctzll(marked) / 8;
        }
    }
    while (same < limit && !deleted[same] && !inserted[same]) {
        ++same;
    }
    return same;
}

// Calls `change(i0, i, j0, j)` for each change of the marks, in order: old
// records [i0, i) replaced by new records [j0, j) of the middle.
template <class Change>
bool ForEachChange(long n, long m, const CEditMarks& marks, Change change) {
    const char* const deleted = marks.m_pDeleted;
    const char* const inserted = marks.m_pInserted;
    long i = 0;
    long j = 0;
    for (;;) {
        const long same = UnmarkedInStep(deleted + i, inserted + j, n - i < m - j ? n - i : m - j);
        i += same;
        j += same;
        if (i == n && j == m) {
            return true;
        }
        const long i0 = i;
        const long j0 = j;
        i += RunOfSetFlags(deleted + i, n - i);
        j += RunOfSetFlags(inserted + j, m - j);
        // Marks of a script leave as many old records unmarked as new ones,
        // so a change is never empty; the test keeps any other marks from
        // looping here.
        if ((i == i0 && j == j0) || !change(i0, i, j0, j)) {
            return false;
        }
    }
}

}  // namespace

int EmitHunks(const CPreparedPair& pair, const CEditMarks& marks, xdemitcb_t* ecb) {
    COutput out(ecb);
    const bool written = ForEachChange(
        pair.m_old.m_nCount, pair.m_new.m_nCount, marks, [&](long i0, long i, long j0, long j) {
            if (!out.Reserve(kHeaderRoom)) {
                return false;
            }
            char* const header = out.End();
            char* end = header;
            end = PutText(end, "@@ -");
            end = PutNumber(end, HunkStart(pair.m_nPrefix + i0, i - i0));
            end = PutText(end, ",");
            end = PutNumber(end, i - i0);
            end = PutText(end, " +");
            end = PutNumber(end, HunkStart(pair.m_nPrefix + j0, j - j0));
            end = PutText(end, ",");
            end = PutNumber(end, j - j0);
            end = PutText(end, " @@\n");
            out.Advance(static_cast<std::size_t>(end - header));
            if (!PutRecords(out, pair.m_old, i0, i, '-') ||
                !PutRecords(out, pair.m_new, j0, j, '+')) {
                return false;
            }
            return out.Used() < kFlushSize || out.Flush();
        });
    return written && out.Flush() ? 0 : -1;
}

int EmitHunkRanges(long prefix, long n, long m, const CEditMarks& marks, const xdemitconf_t& config,
                   void* data) {
    const xdl_emit_hunk_consume_func_t hunk = config.hunk_func;
    const long deletions = RunsOfSetFlags(marks.m_pDeleted, n);
    const long insertions = RunsOfSetFlags(marks.m_pInserted, m);
    // Every change holds a run of deleted or of inserted records.
    if (config.hunk_bound_func && deletions + insertions > 0) {
        config.hunk_bound_func(deletions + insertions, data);
    }
    // Edits on one side only, as where one side is embedded in the other:
    // each run of them is a change, in front of the other side's record
    // that follows as many unmarked records as before the run.
    long before = 0;  // marked records before the run
    if (deletions == 0) {
        return ForEachRunOfSetFlags(marks.m_pInserted, m,
                                    [&](long j0, long j) {
                                        const long i0 = j0 - before;
                                        before += j - j0;
                                        return hunk(prefix + i0, 0, prefix + j0, j - j0, data) >= 0;
                                    })
                   ? 0
                   : -1;
    }
    if (insertions == 0) {
        return ForEachRunOfSetFlags(marks.m_pDeleted, n,
                                    [&](long i0, long i) {
                                        const long j0 = i0 - before;
                                        before += i - i0;
                                        return hunk(prefix + i0, i - i0, prefix + j0, 0, data) >= 0;
                                    })
                   ? 0
                   : -1;
    }
    const bool delivered = ForEachChange(n, m, marks, [&](long i0, long i, long j0, long j) {
        return hunk(prefix + i0, i - i0, prefix + j0, j - j0, data) >= 0;
    });
    return delivered ? 0 : -1;
}
