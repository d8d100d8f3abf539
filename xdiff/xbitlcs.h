#pragma once

// Bit-parallel longest common subsequence (L. Allison and T. I. Dix, "A
// bit-string longest-common-subsequence algorithm", IPL 23, 1986; H. Hyyrö,
// "Bit-parallel LCS-length computation revisited", AWOCA 2004). One row of
// the LCS table over the old records is a bit vector, and each new record
// advances it with a few word operations per 64 old records, whatever the
// distance. Bit i of row j is clear exactly where the row's LCS grows at old
// record i, so a row tells at each cell whether moving left keeps the LCS;
// with a match taken wherever the records agree, that traces a minimal
// script back. Rows are kept only at checkpoints and recomputed block by
// block during the traceback.

#include <cstdint>

#include "xdiff/xmemory.h"
#include "xdiff/xmyers.h"

// The table of positions per symbol is not built above this size; the
// engine then stays with Myers' algorithm.
constexpr std::size_t kMaxPatternTableBytes = std::size_t{64} << 20;
// The fewest rows between two checkpoints; below it the checkpoints cost
// more than the recomputation they save.
constexpr long kMinCheckpointGap = 16;

constexpr long kWordBits = 64;
// Rows advanced together, word by word: their carry chains are independent,
// so the processor overlaps them.
constexpr long kRowsPerPass = 4;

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

    // Marks a minimal script for old [lo1, lo1 + n) against new [lo2, lo2 + m).
    // Returns false when memory runs out.
    bool Diff(long lo1, long n, long lo2, long m, const CEditMarks& marks) {
        m_nLo1 = lo1;
        m_nLo2 = lo2;
        m_nWords = WordsFor(n);
        if (!BuildPatterns(n)) {
            return false;
        }
        long gap = kMinCheckpointGap;
        while (gap * gap < m) {
            gap *= 2;
        }
        const long checkpoints = m / gap + 1;
        const auto words = static_cast<std::size_t>(m_nWords);
        if (!m_aCheckpoints.Allocate(static_cast<std::size_t>(checkpoints) * words) ||
            !m_aBlock.Allocate(static_cast<std::size_t>(gap + 1) * words)) {
            return false;
        }
        // Forward pass: row 0 has every bit set (an empty LCS grows nowhere).
        uint64_t* row = m_aBlock.Data();
        for (std::size_t w = 0; w < words; ++w) {
            row[w] = ~uint64_t{0};
        }
        // The gap is a multiple of kRowsPerPass, so checkpoints fall between passes.
        for (long j = 0; j <= m;) {
            if (j % gap == 0) {
                std::memcpy(m_aCheckpoints.Data() + (j / gap) * words, row, words * sizeof *row);
            }
            if (j + kRowsPerPass <= m) {
                AdvanceRows(row, nullptr, row, m_nWords, j);
                j += kRowsPerPass;
            } else {
                if (j < m) {
                    Advance(row, row, m_nWords, j);
                }
                ++j;
            }
        }
        TraceBack(n, m, gap, marks);
        return true;
    }

private:
    // Maps each symbol of the old range to a row of the pattern table: bit i
    // of a symbol's row is set where old record i is that symbol. Symbols
    // absent from the old range share row 0, which stays clear.
    bool BuildPatterns(long n) {
        const auto words = static_cast<std::size_t>(m_nWords);
        const auto alphabet = static_cast<std::size_t>(m_records.Alphabet());
        if (!m_aRowOf.AllocateZeroed(alphabet)) {
            return false;
        }
        long rows = 1;
        for (long i = 0; i < n; ++i) {
            int& rowOf = m_aRowOf[static_cast<std::size_t>(m_records.OldSymbol(m_nLo1 + i))];
            if (!rowOf) {
                rowOf = static_cast<int>(rows++);
            }
        }
        if (!m_aPatterns.AllocateZeroed(static_cast<std::size_t>(rows) * words)) {
            return false;
        }
        for (long i = 0; i < n; ++i) {
            const auto row = static_cast<std::size_t>(
                m_aRowOf[static_cast<std::size_t>(m_records.OldSymbol(m_nLo1 + i))]);
            m_aPatterns[row * words + static_cast<std::size_t>(i / kWordBits)] |=
                uint64_t{1} << (i % kWordBits);
        }
        return true;
    }

    const uint64_t* PatternOf(long j) const {
        const auto symbol = static_cast<std::size_t>(m_records.NewSymbol(m_nLo2 + j));
        return m_aPatterns.Data() +
               static_cast<std::size_t>(m_aRowOf[symbol]) * static_cast<std::size_t>(m_nWords);
    }

    // Row j + 1 from row j over the first `words` words: V' = (V + U) | (V - U)
    // with U = V & pattern, the addition carrying from word to word.
    void Advance(const uint64_t* from, uint64_t* to, long words, long j) const {
        const uint64_t* pattern = PatternOf(j);
        uint64_t carry = 0;
        for (long w = 0; w < words; ++w) {
            to[w] = Step(from[w], pattern[w], carry);
        }
    }

    // Rows j + 1 .. j + kRowsPerPass from row j, word by word, so that the
    // carry chains of the rows overlap. The rows between are stored from
    // `between` on, one row of `words` words after the other, unless it is
    // null; the last row goes to `last`, which may be `from`.
    void AdvanceRows(const uint64_t* from, uint64_t* between, uint64_t* last, long words,
                     long j) const {
        static_assert(kRowsPerPass == 4);
        const uint64_t* p0 = PatternOf(j);
        const uint64_t* p1 = PatternOf(j + 1);
        const uint64_t* p2 = PatternOf(j + 2);
        const uint64_t* p3 = PatternOf(j + 3);
        uint64_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        for (long w = 0; w < words; ++w) {
            const uint64_t r1 = Step(from[w], p0[w], c0);
            const uint64_t r2 = Step(r1, p1[w], c1);
            const uint64_t r3 = Step(r2, p2[w], c2);
            if (between) {
                between[w] = r1;
                between[words + w] = r2;
                between[2 * words + w] = r3;
            }
            last[w] = Step(r3, p3[w], c3);
        }
    }

    // Walks from (n, m) back to (0, 0): a match wherever the records agree,
    // else left (a deletion) where the row's LCS does not grow, else up (an
    // insertion). Each block of rows is recomputed from its checkpoint, only
    // as far as the walk can still reach to the left.
    void TraceBack(long n, long m, long gap, const CEditMarks& marks) {
        const auto words = static_cast<std::size_t>(m_nWords);
        long i = n;
        long j = m;
        for (long block = m / gap; j > 0 && i > 0; --block) {
            const long top = block * gap;  // the block's checkpoint row
            if (j == top) {
                continue;
            }
            const long reach = WordsFor(i);
            uint64_t* rows = m_aBlock.Data();
            std::memcpy(rows, m_aCheckpoints.Data() + static_cast<std::size_t>(block) * words,
                        static_cast<std::size_t>(reach) * sizeof *rows);
            for (long r = top; r < j;) {
                uint64_t* from = rows + (r - top) * reach;
                if (r + kRowsPerPass <= j) {
                    AdvanceRows(from, from + reach, from + kRowsPerPass * reach, reach, r);
                    r += kRowsPerPass;
                } else {
                    Advance(from, from + reach, reach, r);
                    ++r;
                }
            }
            while (j > top && i > 0) {
                if (m_records.Equal(m_nLo1 + i - 1, m_nLo2 + j - 1)) {
                    --i;
                    --j;
                } else if ((rows[(j - top) * reach + (i - 1) / kWordBits] >>
                            ((i - 1) % kWordBits)) &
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
    }

    const Records& m_records;
    long m_nLo1 = 0;
    long m_nLo2 = 0;
    long m_nWords = 0;
    CXdlArray<int> m_aRowOf;  // pattern row per symbol
    CXdlArray<uint64_t> m_aPatterns;
    CXdlArray<uint64_t> m_aCheckpoints;  // every gap-th row
    CXdlArray<uint64_t> m_aBlock;        // the rows of one block
};
