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
// is above G, and the guess is doubled, or set to the band's distance (which
// is then sure to hold) once that costs little more. Outside the band a row
// does not change, so only the words over the band are computed.

#include <cstdint>
#include <cstring>

#include "xdiff/Allocator.h"
#include "xdiff/Myers.h"

// The table of positions per symbol is not built above this size; the
// engine then stays with Myers' algorithm.
constexpr std::size_t kMaxPatternTableBytes = std::size_t{64} << 20;
// The fewest rows between two checkpoints; below it the checkpoints cost
// more than the recomputation they save.
constexpr long kMinCheckpointGap = 16;

constexpr long kWordBits = 64;

inline long WordsFor(long bits) {
    return (bits + kWordBits - 1) / kWordBits;
}

// Whether the pattern table of n old records over `alphabet` symbols fits.
inline bool BitParallelFits(long n, long alphabet) {
    const auto rows = static_cast<std::size_t>(alphabet < n ? alphabet : n) + 1;
    return rows * static_cast<std::size_t>(WordsFor(n)) * sizeof(uint64_t) <= kMaxPatternTableBytes;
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

template <typename Records>
class CBitParallelLcs {
public:
    explicit CBitParallelLcs(const Records& records) : m_records(records) {}

    // Marks a minimal script for old [lo1, lo1 + n) against new [lo2, lo2 + m),
    // starting from the guess that the distance is at most `guess`. Returns
    // false when memory runs out.
    bool Diff(long lo1, long n, long lo2, long m, const CEditMarks& marks, long guess) {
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
            !m_aRow.Allocate(words)) {
            return false;
        }
        const long delta = n - m;
        const long least = delta < 0 ? -delta : delta;
        if (guess < least) {
            guess = least;
        }
        for (;;) {
            SetBand(guess);
            const long distance = ForwardPass(m);
            if (distance <= guess || IsWholeTable()) {
                return TraceBack(n, m, marks);
            }
            // The distance is above the guess now, and at most `distance`,
            // which a band for it is sure to find. Doubling keeps the passes
            // together within about twice the last one; the sure band is
            // taken as soon as it costs little more than the doubled one.
            const long doubled = 2 * guess;
            guess = doubled >= distance || BandWords(distance) <= 2 * BandWords(doubled) ? distance
                                                                                         : doubled;
        }
    }

private:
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
    }
    bool IsWholeTable() const { return m_nMinDiagonal == -m_nNew && m_nMaxDiagonal == m_nOld; }
    // About the words of a row that a band for `guess` covers.
    long BandWords(long guess) const {
        const long words = guess / kWordBits + 2;
        return words < m_nWords ? words : m_nWords;
    }

    // Maps each symbol of the old range to a row of the pattern table: bit c
    // of a symbol's row is set where old record c is that symbol. Symbols
    // absent from the old range share row 0, which stays clear.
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
        if (!m_aPatterns.AllocateZeroed(static_cast<std::size_t>(rows) * words)) {
            return false;
        }
        for (long c = 0; c < n; ++c) {
            const auto row = static_cast<std::size_t>(
                m_aRowOf[static_cast<std::size_t>(m_records.OldSymbol(m_nLo1 + c))]);
            m_aPatterns[row * words + static_cast<std::size_t>(c / kWordBits)] |=
                uint64_t{1} << (c % kWordBits);
        }
        return true;
    }

    const uint64_t* PatternOf(long j) const {
        const auto symbol = static_cast<std::size_t>(m_records.NewSymbol(m_nLo2 + j));
        return m_aPatterns.Data() +
               static_cast<std::size_t>(m_aRowOf[symbol]) * static_cast<std::size_t>(m_nWords);
    }

    // The words of row j's step that lie in the band, up to word `lastWord`.
    struct CRowSpan {
        long m_nFrom;
        long m_nTo;
        uint64_t m_nFirstMask;  // the band's bits of word m_nFrom
        uint64_t m_nLastMask;   // and of word m_nTo
        const uint64_t* m_pPattern;
    };

    bool SpanOf(long j, long lastWord, CRowSpan& span) const {
        long low = j + m_nMinDiagonal;  // the old records record j may match
        long high = j + m_nMaxDiagonal;
        if (low < 0) {
            low = 0;
        }
        if (high > m_nOld - 1) {
            high = m_nOld - 1;
        }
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
        span.m_pPattern = PatternOf(j);
        return span.m_nFrom <= span.m_nTo;
    }

    // Row j's pattern word w, cleared outside the band: such a word does not
    // change, and passes the carry on as it came (none left of the band; right
    // of it every bit is still set and stays so).
    static uint64_t MaskedPattern(const CRowSpan& span, long w) {
        if (w < span.m_nFrom || w > span.m_nTo) {
            return 0;
        }
        uint64_t p = span.m_pPattern[w];
        if (w == span.m_nFrom) {
            p &= span.m_nFirstMask;
        }
        if (w == span.m_nTo) {
            p &= span.m_nLastMask;
        }
        return p;
    }

    // Rows are arrays of words firstWord .. lastWord of a table row; `out`
    // already holds `in` (or is it). Advances `in` by new record j into `out`.
    void AdvanceOne(const uint64_t* in, uint64_t* out, long firstWord, long lastWord,
                    long j) const {
        CRowSpan span{};
        if (!SpanOf(j, lastWord, span)) {
            return;
        }
        const uint64_t* v = in - firstWord;
        uint64_t* o = out - firstWord;
        unsigned char carry = 0;
        for (long w = span.m_nFrom; w <= span.m_nTo; ++w) {
            o[w] = Step(v[w], MaskedPattern(span, w), carry);
        }
    }

    // Advances `in` by new records j and j + 1 into `first` and `second`
    // (both already holding `in`, or being it). Row j + 1 follows row j one
    // word behind, so that the two chains of carries run side by side.
    void AdvanceTwo(const uint64_t* in, uint64_t* first, uint64_t* second, long firstWord,
                    long lastWord, long j) const {
        CRowSpan a{};
        CRowSpan b{};
        const bool hasA = SpanOf(j, lastWord, a);
        const bool hasB = SpanOf(j + 1, lastWord, b);
        if (!hasA || !hasB) {
            AdvanceOne(in, first, firstWord, lastWord, j);
            if (hasA && first != second) {
                std::memcpy(second + (a.m_nFrom - firstWord), first + (a.m_nFrom - firstWord),
                            static_cast<std::size_t>(a.m_nTo - a.m_nFrom + 1) * sizeof *first);
            }
            AdvanceOne(first, second, firstWord, lastWord, j + 1);
            return;
        }
        const uint64_t* v = in - firstWord;
        uint64_t* o1 = first - firstWord;
        uint64_t* o2 = second - firstWord;
        // The band moves right with j: row j + 1's words start and end no
        // earlier than row j's.
        const long w0 = a.m_nFrom < b.m_nFrom ? a.m_nFrom : b.m_nFrom;
        const long w1 = a.m_nTo > b.m_nTo ? a.m_nTo : b.m_nTo;
        // Where row j's word w and row j + 1's word w - 1 need no mask.
        long fast0 = a.m_nFrom + 1 > b.m_nFrom + 2 ? a.m_nFrom + 1 : b.m_nFrom + 2;
        const long fast1 = a.m_nTo - 1 < b.m_nTo ? a.m_nTo - 1 : b.m_nTo;
        if (fast0 > fast1) {
            fast0 = w1 + 2;
        }
        CCarries carries = MaskedPairs(v, o1, o2, a, b, w0, w0, w1, fast0, {});
        if (fast0 <= fast1) {
            carries.m_nPrevious = o1[fast0 - 1];
            carries = in == second ? FastPairs<true>(v, o1, o2, a.m_pPattern, b.m_pPattern, fast0,
                                                     fast1, carries)
                                   : FastPairs<false>(v, o1, o2, a.m_pPattern, b.m_pPattern, fast0,
                                                      fast1, carries);
            o1[fast1] = carries.m_nPrevious;
            carries = MaskedPairs(v, o1, o2, a, b, w0, fast1 + 1, w1, w1 + 2, carries);
        }
    }

    struct CCarries {
        unsigned char m_nFirst;
        unsigned char m_nSecond;
        uint64_t m_nPrevious;  // row j's word w - 1, not yet stored when in place
    };

    // Row j's words w .. end - 1 and row j + 1's words w - 1 .. end - 2,
    // within w0 .. w1, with masks.
    static CCarries MaskedPairs(const uint64_t* v, uint64_t* o1, uint64_t* o2, const CRowSpan& a,
                                const CRowSpan& b, long w0, long w, long w1, long end,
                                CCarries carries) {
        unsigned char carryA = carries.m_nFirst;
        unsigned char carryB = carries.m_nSecond;
        for (; w < end; ++w) {
            if (w <= w1) {
                o1[w] = Step(v[w], MaskedPattern(a, w), carryA);
            }
            if (w > w0) {
                o2[w - 1] = Step(o1[w - 1], MaskedPattern(b, w - 1), carryB);
            }
        }
        return {carryA, carryB, 0};
    }

    // The same without masks for w in from .. to. In place, row j's words
    // stay in a register and only row j + 1's are stored.
    template <bool kInPlace>
    static CCarries FastPairs(const uint64_t* v, uint64_t* o1, uint64_t* o2, const uint64_t* pa,
                              const uint64_t* pb, long from, long to, CCarries carries) {
        unsigned char carryA = carries.m_nFirst;
        unsigned char carryB = carries.m_nSecond;
        uint64_t previous = carries.m_nPrevious;
        for (long w = from; w <= to; ++w) {
            const uint64_t current = Step(v[w], pa[w], carryA);
            if constexpr (!kInPlace) {
                o1[w] = current;
            }
            o2[w - 1] = Step(previous, pb[w - 1], carryB);
            previous = current;
        }
        return {carryA, carryB, previous};
    }

    // Runs all rows with checkpoints; returns the distance of the best
    // script inside the band.
    long ForwardPass(long m) {
        const auto words = static_cast<std::size_t>(m_nWords);
        uint64_t* row = m_aRow.Data();
        for (std::size_t w = 0; w < words; ++w) {
            row[w] = ~uint64_t{0};  // row 0: the LCS grows nowhere
        }
        // The gap is even, so a checkpoint never falls between two rows of a pair.
        for (long j = 0; j <= m;) {
            if ((j & (m_nGap - 1)) == 0) {  // the gap is a power of two
                std::memcpy(m_aCheckpoints.Data() + (j / m_nGap) * words, row, words * sizeof *row);
            }
            if (j + 1 < m) {
                AdvanceTwo(row, row, row, 0, m_nWords - 1, j);
                j += 2;
            } else {
                if (j < m) {
                    AdvanceOne(row, row, 0, m_nWords - 1, j);
                }
                ++j;
            }
        }
        long common = 0;
        for (long c = 0; c < m_nOld; ++c) {
            common += !((row[c / kWordBits] >> (c % kWordBits)) & 1);
        }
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
            long lowColumn = top + m_nMinDiagonal - 1;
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
            for (long r = top; r < j;) {
                const uint64_t* previous = rows + (r - top) * width;
                uint64_t* next = rows + (r - top + 1) * width;
                std::memcpy(next, previous, rowBytes);
                if (r + 1 < j) {
                    std::memcpy(next + width, previous, rowBytes);
                    AdvanceTwo(previous, next, next + width, firstWord, lastWord, r);
                    r += 2;
                } else {
                    AdvanceOne(previous, next, firstWord, lastWord, r);
                    ++r;
                }
            }
            while (j > top && i > 0) {
                const long column = i - 1;
                if (m_records.Equal(m_nLo1 + column, m_nLo2 + j - 1)) {
                    --i;
                    --j;
                } else if ((rows[(j - top) * width + column / kWordBits - firstWord] >>
                            (column % kWordBits)) &
                           1) {
                    marks.m_pDeleted[m_nLo1 + --i] = 1;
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
    long m_nLo1 = 0;
    long m_nLo2 = 0;
    long m_nOld = 0;
    long m_nNew = 0;
    long m_nWords = 0;
    long m_nGap = 0;
    long m_nMinDiagonal = 0;  // the band: diagonals (old - new index) admitted for a match
    long m_nMaxDiagonal = 0;
    CEngineArray<int> m_aRowOf;  // pattern row per symbol
    CEngineArray<uint64_t> m_aPatterns;
    CEngineArray<uint64_t> m_aCheckpoints;  // every gap-th row
    CEngineArray<uint64_t> m_aRow;          // the forward pass's row
    CEngineArray<uint64_t> m_aBlock;        // the rows of one block of the traceback
};
