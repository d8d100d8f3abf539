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
// band has a distance up to G it is the best of all. Otherwise its distance
// is the next guess, which is then sure to hold. Outside the band a row does
// not change, so only the words over the band are computed.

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
// V - U = V & ~pattern; the addition takes and gives the carry between words.
inline uint64_t Step(uint64_t v, uint64_t pattern, uint64_t& carry) {
    const uint64_t u = v & pattern;
    const uint64_t partial = v + u;
    const uint64_t sum = partial + carry;
    carry = (partial < v) | (sum < partial);
    return sum | (v & ~pattern);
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
        for (long round = 0;; ++round) {
            if (guess < (delta < 0 ? -delta : delta)) {
                guess = delta < 0 ? -delta : delta;
            }
            // Rounded outwards; the band never needs to reach past the table.
            m_nMinDiagonal = -((guess - delta + 1) / 2);
            m_nMaxDiagonal = (guess + delta + 1) / 2;
            if (m_nMinDiagonal < -m) {
                m_nMinDiagonal = -m;
            }
            if (m_nMaxDiagonal > n) {
                m_nMaxDiagonal = n;
            }
            const long distance = ForwardPass(m);
            const bool wholeTable = m_nMinDiagonal == -m && m_nMaxDiagonal == n;
            if (distance <= guess || wholeTable) {
                return TraceBack(n, m, marks);
            }
            guess = distance;  // an upper bound now: the next round holds
        }
    }

private:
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

    // Advances `row` (whose word 0 is word `firstWord` of the table row) by
    // new record j, over the band's words up to word `lastWord`. Left of the
    // band no bit changes and no carry arises; right of it every bit is
    // still set, and stays so whatever carry comes in.
    void Advance(uint64_t* row, long firstWord, long lastWord, long j) const {
        long low = j + m_nMinDiagonal;  // the old records record j may match
        long high = j + m_nMaxDiagonal;
        if (low < 0) {
            low = 0;
        }
        if (high > m_nOld - 1) {
            high = m_nOld - 1;
        }
        if (low > high) {
            return;
        }
        const long from = low / kWordBits;
        long to = high / kWordBits;
        if (to > lastWord) {
            to = lastWord;
        }
        const uint64_t* pattern = PatternOf(j);
        uint64_t carry = 0;
        for (long w = from; w <= to; ++w) {
            uint64_t p = pattern[w];
            if (w == from) {
                p &= ~uint64_t{0} << (low % kWordBits);
            }
            if (w == high / kWordBits) {
                p &= ~uint64_t{0} >> (kWordBits - 1 - high % kWordBits);
            }
            uint64_t& v = row[w - firstWord];
            v = Step(v, p, carry);
        }
    }

    // Runs all rows with checkpoints; returns the distance of the best
    // script inside the band.
    long ForwardPass(long m) {
        const auto words = static_cast<std::size_t>(m_nWords);
        uint64_t* row = m_aRow.Data();
        for (std::size_t w = 0; w < words; ++w) {
            row[w] = ~uint64_t{0};  // row 0: the LCS grows nowhere
        }
        for (long j = 0; j <= m; ++j) {
            if (j % m_nGap == 0) {
                std::memcpy(m_aCheckpoints.Data() + (j / m_nGap) * words, row, words * sizeof *row);
            }
            if (j < m) {
                Advance(row, 0, m_nWords - 1, j);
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
            if (!m_aBlock.Allocate(static_cast<std::size_t>((j - top + 1) * width))) {
                return false;
            }
            uint64_t* rows = m_aBlock.Data();
            std::memcpy(rows,
                        m_aCheckpoints.Data() + static_cast<std::size_t>(block) * words + firstWord,
                        static_cast<std::size_t>(width) * sizeof *rows);
            for (long r = top; r < j; ++r) {
                uint64_t* next = rows + (r - top + 1) * width;
                std::memcpy(next, next - width, static_cast<std::size_t>(width) * sizeof *rows);
                Advance(next, firstWord, lastWord, r);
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
