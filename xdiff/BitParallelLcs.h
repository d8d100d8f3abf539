// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Bit-parallel longest common subsequence (L. Allison and T. I. Dix, "A
// bit-string longest-common-subsequence algorithm", IPL 23, 1986; H. Hyyrö,
// "Bit-parallel LCS-length computation revisited", AWOCA 2004). One row of
// the LCS table over the old records is a bit vector, and each new record
// advances it with a few word operations per 64 old records. Bit c of a row
// is clear exactly where the row's LCS grows at old record c, so a row tells
// at each cell whether moving left keeps the LCS; with a match taken wherever
// the records agree, that traces a minimal script back. Rows are kept only at
// checkpoints and recomputed block by block during the traceback.
//
// Matches are admitted only within a band of diagonals wide enough for a
// guessed distance G: a script of distance D never leaves the diagonals
// -(D - delta) / 2 .. (D + delta) / 2, so when the best script inside the
// band has a distance up to G it is the best of all. Otherwise the distance
// is above G, and the guess grows (see Next), or is set to a distance known to
// be reached once that costs little more. Outside the band a row does not
// change, so only the words over the band are computed.
//
// The band narrows further as rows go by: a script through cell (c, j)
// costs at least the distance to it, which row j tells (c + j - 2 LCS), plus
// |c - j - delta|. Cells where that exceeds G hold no match of a script of
// distance G, and their matches are not admitted. By induction along a
// minimal script, its cells keep their true distances and are never left out,
// so the argument above still holds. On the left of diagonal delta the bound
// only grows leftwards and downwards, so the band's left edge moves right for
// good; on the right it is taken where the row's LCS leaves it, which the
// carry out of a row step counts. A row left without any cell proves the
// distance above G before the last row.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "xdiff/Allocator.h"
#include "xdiff/EditMarks.h"

// The table of bits per symbol is not built above this size (many symbols
// over many records, as in a diff of many distinct lines); each symbol's
// positions are kept instead, and the words of a row's pattern made from
// them when the row is stepped.
constexpr std::size_t kMaxPatternTableBytes = std::size_t{64} << 20;
// After a pass that stopped early, the next guess is the distance its rows
// suggest, with this margin; the same margin goes on the distance that the
// way the O(NP) search has gone suggests.
constexpr double kEstimateMargin = 1.125;
// The fewest rows between two checkpoints; below it the checkpoints cost
// more than the recomputation they save.
constexpr long kMinCheckpointGap = 16;

constexpr long kWordBits = 64;

inline long WordsFor(long bits) {
    return (bits + kWordBits - 1) / kWordBits;
}

// Whether the pattern table of n old records over `alphabet` symbols fits.
inline bool PatternTableFits(long n, long alphabet, std::size_t most = kMaxPatternTableBytes) {
    const auto rows = static_cast<std::size_t>(alphabet < n ? alphabet : n) + 1;
    return rows * static_cast<std::size_t>(WordsFor(n)) * sizeof(uint64_t) <= most;
}

// Whether the LCS can run on sides this long: its columns are 32-bit.
inline bool BitParallelFits(long n, long m) {
    constexpr long kMaxRecords = 0x7FFFFFFF - 2;
    return n < kMaxRecords && m < kMaxRecords;
}

// One word of a row step: V' = (V + U) | (V - U) with U = V & pattern, where
// V - U = V ^ U as U lies inside V; the addition takes and gives the carry
// between words.
inline uint64_t Step(uint64_t v, uint64_t pattern, unsigned char& carry) {
    const uint64_t u = v & pattern;
    uint64_t sum;
#if defined(__x86_64__)
    // One addition with carry in and out; the compiler keeps the carry in a flag.
    asm("addb $-1, %[carry]\n\tadcq %[u], %[sum]\n\tsetc %[carry]"
        : [sum] "=r"(sum), [carry] "+q"(carry)
        : "0"(v), [u] "r"(u)
        : "cc");
#else
    const bool first = __builtin_add_overflow(v, u, &sum);
    const bool second = __builtin_add_overflow(sum, uint64_t{carry}, &sum);
    carry = first | second;
#endif
    return sum | (v ^ u);
}

// Words from .. to of a row step, the carry coming in and going out. Four
// words share one pass of the carry through the flags; their other work does
// not depend on it.
inline void StepWords(const uint64_t* v, const uint64_t* pattern, uint64_t* out, long from, long to,
                      unsigned char& carry) {
    long w = from;
#if defined(__x86_64__)
    for (; w + 3 <= to; w += 4) {
        const uint64_t v0 = v[w];
        const uint64_t v1 = v[w + 1];
        const uint64_t v2 = v[w + 2];
        const uint64_t v3 = v[w + 3];
        const uint64_t u0 = v0 & pattern[w];
        const uint64_t u1 = v1 & pattern[w + 1];
        const uint64_t u2 = v2 & pattern[w + 2];
        const uint64_t u3 = v3 & pattern[w + 3];
        uint64_t s0 = v0;
        uint64_t s1 = v1;
        uint64_t s2 = v2;
        uint64_t s3 = v3;
        asm("addb $-1, %[carry]\n\tadcq %[u0], %[s0]\n\tadcq %[u1], %[s1]\n\t"
            "adcq %[u2], %[s2]\n\tadcq %[u3], %[s3]\n\tsetc %[carry]"
            : [s0] "+r"(s0), [s1] "+r"(s1), [s2] "+r"(s2), [s3] "+r"(s3), [carry] "+q"(carry)
            : [u0] "r"(u0), [u1] "r"(u1), [u2] "r"(u2), [u3] "r"(u3)
            : "cc");
        out[w] = s0 | (v0 ^ u0);
        out[w + 1] = s1 | (v1 ^ u1);
        out[w + 2] = s2 | (v2 ^ u2);
        out[w + 3] = s3 | (v3 ^ u3);
    }
#endif
    for (; w <= to; ++w) {
        out[w] = Step(v[w], pattern[w], carry);
    }
}

template <typename Records>
class CBitParallelLcs {
public:
    // With `mostTableBytes`, the table of patterns is built up to that size.
    explicit CBitParallelLcs(const Records& records,
                             std::size_t mostTableBytes = kMaxPatternTableBytes)
        : m_records(records), m_nMostTableBytes(mostTableBytes) {}

    // Marks a minimal script for old [lo1, lo1 + n) against new [lo2, lo2 + m),
    // starting from the guess that the distance is at most `guess`; `bound`
    // is a distance known to be reached. Returns false when memory runs out.
    bool Diff(long lo1, long n, long lo2, long m, const CEditMarks& marks, long guess, long bound) {
        m_nLo1 = lo1;
        m_nLo2 = lo2;
        m_nOld = n;
        m_nNew = m;
        m_nWords = WordsFor(n);
        if (!BuildPatterns(n)) {
            return false;
        }
        m_nGap = kMinCheckpointGap;
        while (m_nGap * m_nGap < m) {
            m_nGap *= 2;
        }
        const auto words = static_cast<std::size_t>(m_nWords);
        if (!m_aCheckpoints.Allocate(static_cast<std::size_t>(m / m_nGap + 1) * words) ||
            !m_aRow.Allocate(words) || !m_aLow.Allocate(static_cast<std::size_t>(m) + 1) ||
            !m_aHigh.Allocate(static_cast<std::size_t>(m) + 1)) {
            return false;
        }
        const long delta = n - m;
        const long least = delta < 0 ? -delta : delta;
        if (guess < least) {
            guess = least;
        }
        guess = Next(guess, bound);
        for (;;) {
            SetBand(guess);
            const long distance = ForwardPass(m);
            if (distance >= 0 && distance <= m_nPruneAbove) {
                return TraceBack(n, m, marks);
            }
            // The distance is above the guess now, and at most `distance`
            // when the pass went through.
            if (distance >= 0 && distance < bound) {
                bound = distance;
            }
            long grown = Grown(guess);
            if (distance < 0) {
                // Scripts mostly grow evenly along the rows: that the guess
                // lasted so many rows tells about what the distance is.
                const double rows = static_cast<double>(m_nStoppedAt > 0 ? m_nStoppedAt : 1);
                const double estimate =
                    kEstimateMargin * static_cast<double>(guess) * static_cast<double>(m) / rows;
                if (estimate > static_cast<double>(n + m)) {
                    grown = n + m;
                } else if (estimate > static_cast<double>(grown)) {
                    grown = static_cast<long>(estimate);
                }
            }
            guess = Next(grown, bound);
        }
    }

private:
    // The band to try after `guess` when the distance is known to be at
    // most `bound`, which a band for it is sure to find. A pass that fails
    // costs little, as the cells left out soon leave no way through, while a
    // guess far above the distance admits many cells in vain: the guess grows
    // by half at a time. A bound that is known is taken as soon as its band
    // costs little more than the next guess's would (a quarter more: the
    // first guess is an estimate of the distance already).
    static long Grown(long guess) { return guess + guess / 2 + 1; }
    long Next(long guess, long bound) const {
        const bool known = bound < m_nOld + m_nNew;  // not just every record an edit
        return guess >= bound || (known && 4 * BandWords(bound) <= 5 * BandWords(guess)) ? bound
                                                                                         : guess;
    }

    // Admits the diagonals a script of distance `guess` can use; rounded
    // outwards, and never reaching past the table.
    void SetBand(long guess) {
        const long delta = m_nOld - m_nNew;
        m_nMinDiagonal = -((guess - delta + 1) / 2);
        m_nMaxDiagonal = (guess + delta + 1) / 2;
        if (m_nMinDiagonal < -m_nNew) {
            m_nMinDiagonal = -m_nNew;
        }
        if (m_nMaxDiagonal > m_nOld) {
            m_nMaxDiagonal = m_nOld;
        }
        // A band over the whole table admits every cell: its result is the
        // distance, whatever the guess.
        const bool whole = m_nMinDiagonal == -m_nNew && m_nMaxDiagonal == m_nOld;
        m_nPruneAbove = whole ? m_nOld + m_nNew : guess;
    }
    // About the words of a row that a band for `guess` covers.
    long BandWords(long guess) const {
        const long words = guess / kWordBits + 2;
        return words < m_nWords ? words : m_nWords;
    }

    // Maps each symbol of the old range to a row of the pattern table: bit c
    // of a symbol's row is set where old record c is that symbol. Symbols
    // absent from the old range share row 0, which stays clear. Without the
    // table, a row's positions lie from m_aFirst[row] to m_aFirst[row + 1] in
    // m_aPositions, in order.
    bool BuildPatterns(long n) {
        const auto words = static_cast<std::size_t>(m_nWords);
        const auto alphabet = static_cast<std::size_t>(m_records.Alphabet());
        if (!m_aRowOf.AllocateZeroed(alphabet)) {
            return false;
        }
        long rows = 1;
        for (long c = 0; c < n; ++c) {
            int& rowOf = m_aRowOf[static_cast<std::size_t>(m_records.OldSymbol(m_nLo1 + c))];
            if (!rowOf) {
                rowOf = static_cast<int>(rows++);
            }
        }
        auto rowOf = [this](long c) {
            return static_cast<std::size_t>(
                m_aRowOf[static_cast<std::size_t>(m_records.OldSymbol(m_nLo1 + c))]);
        };
        m_bTable = PatternTableFits(n, rows - 1, m_nMostTableBytes);
        if (m_bTable) {
            if (!m_aPatterns.AllocateZeroed(static_cast<std::size_t>(rows) * words)) {
                return false;
            }
            for (long c = 0; c < n; ++c) {
                m_aPatterns[rowOf(c) * words + static_cast<std::size_t>(c / kWordBits)] |=
                    uint64_t{1} << (c % kWordBits);
            }
            return true;
        }
        if (!m_aFirst.AllocateZeroed(static_cast<std::size_t>(rows) + 1) ||
            !m_aPositions.Allocate(static_cast<std::size_t>(n)) ||
            !m_aPatternWords.Allocate(words)) {
            return false;
        }
        for (long c = 0; c < n; ++c) {
            ++m_aFirst[rowOf(c) + 1];
        }
        for (std::size_t row = 1; row <= static_cast<std::size_t>(rows); ++row) {
            m_aFirst[row] += m_aFirst[row - 1];
        }
        for (long c = 0; c < n; ++c) {  // each row's next free place, in m_aFirst[row]
            m_aPositions[static_cast<std::size_t>(m_aFirst[rowOf(c)]++)] = static_cast<int32_t>(c);
        }
        for (std::size_t row = static_cast<std::size_t>(rows); row > 0; --row) {
            m_aFirst[row] = m_aFirst[row - 1];  // back to where each row begins
        }
        m_aFirst[0] = 0;
        return true;
    }

    // The pattern row of new record j; 0 when its symbol is not among the
    // old records.
    std::size_t RowOf(long j) const {
        return static_cast<std::size_t>(
            m_aRowOf[static_cast<std::size_t>(m_records.NewSymbol(m_nLo2 + j))]);
    }

    // The pattern of a row, valid from word `from` to word `to`.
    const uint64_t* PatternOf(std::size_t row, long from, long to) const {
        if (m_bTable) {
            return m_aPatterns.Data() + row * static_cast<std::size_t>(m_nWords);
        }
        uint64_t* const words = m_aPatternWords.Data();
        std::memset(words + from, 0, static_cast<std::size_t>(to - from + 1) * sizeof *words);
        const int32_t* const begin = m_aPositions.Data() + m_aFirst[row];
        const int32_t* const end = m_aPositions.Data() + m_aFirst[row + 1];
        const auto last = static_cast<int32_t>(to * kWordBits + kWordBits - 1);
        for (const int32_t* at =
                 std::lower_bound(begin, end, static_cast<int32_t>(from * kWordBits));
             at < end && *at <= last; ++at) {
            words[*at / kWordBits] |= uint64_t{1} << (*at % kWordBits);
        }
        return words;
    }

    // The words of row j's step that lie in the band, up to word `lastWord`.
    struct CRowSpan {
        long m_nFrom;
        long m_nTo;
        uint64_t m_nFirstMask;  // the band's bits of word m_nFrom
        uint64_t m_nLastMask;   // and of word m_nTo
        const uint64_t* m_pPattern;
    };

    // False when row j's step changes nothing: its span is empty, or its
    // record matches none (a row of no match leaves the row as it was).
    bool SpanOf(long j, long lastWord, CRowSpan& span) const {
        const std::size_t row = RowOf(j);
        if (row == 0) {
            return false;
        }
        const long low = m_aLow[static_cast<std::size_t>(j)];  // the old records record j may match
        const long high = m_aHigh[static_cast<std::size_t>(j)];
        if (low > high) {
            return false;
        }
        const long highWord = high / kWordBits;
        span.m_nFrom = low / kWordBits;
        span.m_nTo = highWord < lastWord ? highWord : lastWord;
        span.m_nFirstMask = ~uint64_t{0} << (low % kWordBits);
        span.m_nLastMask = span.m_nTo == highWord
                               ? ~uint64_t{0} >> (kWordBits - 1 - high % kWordBits)
                               : ~uint64_t{0};
        if (span.m_nFrom > span.m_nTo) {
            return false;
        }
        span.m_pPattern = PatternOf(row, span.m_nFrom, span.m_nTo);
        return true;
    }

    // Rows are arrays of words firstWord .. lastWord of a table row; `out`
    // already holds `in` (or is it). Advances `in` by new record j into `out`;
    // returns by how much the row's LCS grew (the carry out of its last word,
    // when that is the table's). Words outside the band do not change, and
    // pass the carry on as it came: none left of the band, and right of it
    // every bit is still set and stays so.
    long AdvanceOne(const uint64_t* in, uint64_t* out, long firstWord, long lastWord,
                    long j) const {
        CRowSpan span{};
        if (!SpanOf(j, lastWord, span)) {
            return 0;
        }
        const uint64_t* v = in - firstWord;
        uint64_t* o = out - firstWord;
        const uint64_t* p = span.m_pPattern;
        unsigned char carry = 0;
        const long from = span.m_nFrom;
        const long to = span.m_nTo;
        if (from == to) {
            o[from] = Step(v[from], p[from] & span.m_nFirstMask & span.m_nLastMask, carry);
            return carry;
        }
        o[from] = Step(v[from], p[from] & span.m_nFirstMask, carry);
        StepWords(v, p, o, from + 1, to - 1, carry);
        o[to] = Step(v[to], p[to] & span.m_nLastMask, carry);
        return carry;
    }

    // Runs all rows with checkpoints; returns the distance of the best
    // script inside the band, or -1 when it proves to be above the guess
    // before the last row.
    long ForwardPass(long m) {
        const auto words = static_cast<std::size_t>(m_nWords);
        uint64_t* row = m_aRow.Data();
        for (std::size_t w = 0; w < words; ++w) {
            row[w] = ~uint64_t{0};  // row 0: the LCS grows nowhere
        }
        const long delta = m_nOld - m;
        const long limit = m_nPruneAbove;
        long low = 0;     // no match left of it from here on
        long zeros = 0;   // the row's LCS up to column `low`
        long high = -1;   // the right edge admitted so far
        long common = 0;  // the row's LCS
        // Admits the columns of record j, the row's LCS being at most `lcs`.
        auto admit = [&](long j, long lcs) {
            long edge = high;
            if (2 * j + delta - 2 * lcs <= limit) {
                const long reach = (limit + delta) / 2 + lcs;
                edge = reach > edge ? reach : edge;
            }
            const long band = j + m_nMaxDiagonal < m_nOld - 1 ? j + m_nMaxDiagonal : m_nOld - 1;
            high = edge < band ? edge : band;
            const long bandLow = j + m_nMinDiagonal;
            m_aLow[static_cast<std::size_t>(j)] =
                static_cast<int32_t>(low > bandLow ? low : bandLow);
            m_aHigh[static_cast<std::size_t>(j)] = static_cast<int32_t>(high);
        };
        for (long j = 0; j <= m;) {
            if ((j & (m_nGap - 1)) == 0) {  // the gap is a power of two
                std::memcpy(m_aCheckpoints.Data() + (j / m_nGap) * words, row, words * sizeof *row);
            }
            if (j == m) {
                break;
            }
            const long bandLow = j + m_nMinDiagonal;
            while (low < m_nOld &&
                   (low < bandLow || (low - j <= delta && 2 * (j - zeros) + delta > limit))) {
                zeros += !((row[low / kWordBits] >> (low % kWordBits)) & 1);
                ++low;
            }
            admit(j, common);
            if (m_aLow[static_cast<std::size_t>(j)] > high && high < m_nOld - 1) {
                // Every cell of the row is left out: no script of distance
                // `limit` passes it.
                m_nStoppedAt = j;
                return -1;
            }
            common += AdvanceOne(row, row, 0, m_nWords - 1, j);
            ++j;
        }
#ifdef ORV_SPAN_STATS
        {
            double cells = 0;
            for (long r = 0; r < m; ++r) {
                cells += m_aHigh[r] >= m_aLow[r] ? (m_aHigh[r] / 64 - m_aLow[r] / 64 + 1) : 0;
            }
            fprintf(stderr, "pass limit %ld band %ld..%ld words/row %.1f dist %ld\n", limit,
                    m_nMinDiagonal, m_nMaxDiagonal, cells / m, m_nOld + m - 2 * common);
        }
#endif
        return m_nOld + m - 2 * common;
    }

    // Walks from (n, m) back to (0, 0): a match wherever the records agree,
    // else left (a deletion) where the row's LCS does not grow, else up (an
    // insertion). The walk stays inside the band, so each block of rows is
    // recomputed from its checkpoint only over the band's words.
    bool TraceBack(long n, long m, const CEditMarks& marks) {
        const auto words = static_cast<std::size_t>(m_nWords);
        long i = n;
        long j = m;
        for (long block = m / m_nGap; j > 0 && i > 0; --block) {
            const long top = block * m_nGap;  // the block's checkpoint row
            if (j == top) {
                continue;
            }
            // Columns the walk may read in rows top .. j, and those the
            // rows' updates touch.
            long lowColumn = m_aLow[static_cast<std::size_t>(top)] - 1;
            if (lowColumn < 0) {
                lowColumn = 0;
            }
            const long firstWord = lowColumn / kWordBits;
            const long lastWord = (i - 1) / kWordBits;
            if (firstWord > lastWord) {
                break;  // cannot happen inside the band; a guard for the indexing
            }
            const long width = lastWord - firstWord + 1;
            const auto blockWords = static_cast<std::size_t>((j - top + 1) * width);
            if (blockWords > m_aBlock.Count() && !m_aBlock.Allocate(blockWords)) {
                return false;
            }
            uint64_t* rows = m_aBlock.Data();
            std::memcpy(rows,
                        m_aCheckpoints.Data() + static_cast<std::size_t>(block) * words + firstWord,
                        static_cast<std::size_t>(width) * sizeof *rows);
            const auto rowBytes = static_cast<std::size_t>(width) * sizeof *rows;
            for (long r = top; r < j; ++r) {
                const uint64_t* previous = rows + (r - top) * width;
                uint64_t* next = rows + (r - top + 1) * width;
                std::memcpy(next, previous, rowBytes);
                AdvanceOne(previous, next, firstWord, lastWord, r);
            }
            const long blockStart = firstWord * kWordBits;
            while (j > top && i > 0) {
                const long column = i - 1;
                if (column < blockStart) {  // not reached: a guard
                    if (m_records.Equal(m_nLo1 + column, m_nLo2 + j - 1)) {
                        --j;
                    } else {
                        marks.m_pDeleted[m_nLo1 + column] = 1;
                    }
                    --i;
                    continue;
                }
                // From `column` leftwards the walk deletes up to the first
                // column where the records agree (a bit of record j's
                // pattern) or the row's LCS grows (a clear bit of the row):
                // found a word at a time.
                const uint64_t* const row = rows + (j - top) * width - firstWord;
                const std::size_t patternRow = RowOf(j - 1);
                const uint64_t* const pattern =
                    patternRow ? PatternOf(patternRow, firstWord, column / kWordBits) : nullptr;
                long stop = blockStart - 1;
                uint64_t within = ~uint64_t{0} >> (kWordBits - 1 - column % kWordBits);
                for (long w = column / kWordBits; w >= firstWord; --w, within = ~uint64_t{0}) {
                    const uint64_t stops = (~row[w] | (pattern ? pattern[w] : 0)) & within;
                    if (stops) {
                        stop = w * kWordBits + kWordBits - 1 - __builtin_clzll(stops);
                        break;
                    }
                }
                std::memset(marks.m_pDeleted + m_nLo1 + stop + 1, 1,
                            static_cast<std::size_t>(column - stop));
                i = stop + 1;
                if (stop < blockStart) {
                    continue;
                }
                if (pattern && (pattern[stop / kWordBits] >> (stop % kWordBits)) & 1) {
                    --i;  // a match
                    --j;
                } else {
                    marks.m_pInserted[m_nLo2 + --j] = 1;
                }
            }
        }
        while (i > 0) {
            marks.m_pDeleted[m_nLo1 + --i] = 1;
        }
        while (j > 0) {
            marks.m_pInserted[m_nLo2 + --j] = 1;
        }
        return true;
    }

    const Records& m_records;
    std::size_t m_nMostTableBytes;
    long m_nLo1 = 0;
    long m_nLo2 = 0;
    long m_nOld = 0;
    long m_nNew = 0;
    long m_nWords = 0;
    long m_nGap = 0;
    long m_nMinDiagonal = 0;  // the band: diagonals (old - new index) admitted for a match
    long m_nMaxDiagonal = 0;
    long m_nPruneAbove = 0;              // cells whose scripts cost more hold no match
    long m_nStoppedAt = 0;               // the row where the last pass that failed stopped
    CEngineArray<int32_t> m_aLow;        // per new record, the first old record it may match
    CEngineArray<int32_t> m_aHigh;       // and the last
    CEngineArray<int> m_aRowOf;          // pattern row per symbol
    bool m_bTable = true;                // a table of patterns, else positions
    CEngineArray<uint64_t> m_aPatterns;  // the table
    // Without the table: where each row's positions begin, the positions,
    // and the words of the pattern made last.
    CEngineArray<long> m_aFirst;
    CEngineArray<int32_t> m_aPositions;
    mutable CEngineArray<uint64_t> m_aPatternWords;
    CEngineArray<uint64_t> m_aCheckpoints;  // every gap-th row
    CEngineArray<uint64_t> m_aRow;          // the forward pass's row
    CEngineArray<uint64_t> m_aBlock;        // the rows of one block of the traceback
};
