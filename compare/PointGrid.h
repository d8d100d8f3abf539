// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Points (x, y) with x = 0, 1, ..., n - 1 and y below a bound, for counting
// the points in a rectangle and finding the k-th least y among those of a run
// of x, each in time logarithmic in the bound: a wavelet matrix (F. Claude,
// G. Navarro and A. Ordonez, "The wavelet matrix", 2012). Level by level from
// the top bit of y, a bit vector says which points have that bit set, and the
// points are then put in a stable order, those without it first; a run of x
// at one level is so a run at the next, found by counting the bits before it.
// Takes about n * (bits of the bound) / 4 bytes: each 64 bits of a level lie
// beside the count of the bits set before them, so a step reads one place.
class CPointGrid {
public:
    // The points (x, ys[x]); every y below `bound`.
    CPointGrid(std::vector<uint32_t> ys, uint32_t bound);

    std::size_t GetSize() const { return m_nSize; }

    // Questions about the points with x in [x0, x1), answered many at once:
    // the steps of all go level by level together, so that their reads from
    // memory overlap instead of each waiting for the one before.
    //
    // How many have y in [y0, y1).
    struct CCountQuestion {
        std::size_t x0;
        std::size_t x1;
        uint32_t y0;
        uint32_t y1;
    };
    void CountEach(const CCountQuestion* questions, std::size_t count, std::size_t* counts) const;
    // Their k-th least y (from 0); k must be below x1 - x0.
    struct CKthQuestion {
        std::size_t x0;
        std::size_t x1;
        std::size_t k;
    };
    void KthLeastEach(const CKthQuestion* questions, std::size_t count, uint32_t* values) const;

private:
    struct Word {
        uint64_t bits;   // bit i set where point 64 w + i here has the level's bit
        uint64_t ranks;  // set bits in the words before
    };
    struct Level {
        std::vector<Word> words;  // and one past the last, for the count of all
        std::size_t zeros = 0;    // points without the bit, which come first below
    };

    // The set bits of a word: in one instruction where the processor has one
    // (`kInOne`), else in a few steps inline, as the processors the program
    // is built for need not have it and a call to the compiler's helper
    // costs more than these steps.
    template <bool kInOne>
    [[gnu::always_inline]] static unsigned BitsSet(uint64_t x) {
        if constexpr (kInOne) {
            return unsigned(__builtin_popcountll(x));
        } else {
            x = x - ((x >> 1) & 0x5555555555555555ull);
            x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
            x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
            return unsigned((x * 0x0101010101010101ull) >> 56);
        }
    }

    // The set bits of a level before position i.
    template <bool kInOne>
    [[gnu::always_inline]] static std::size_t Ones(const Level& level, std::size_t i) {
        const Word& word = level.words[i / 64];
        const uint64_t below = word.bits & ((uint64_t(1) << (i % 64)) - 1);
        return std::size_t(word.ranks) + BitsSet<kInOne>(below);
    }

    // Questions in flight at once: enough reads to cover the wait for memory.
    static constexpr std::size_t kLanes = 8;

    // Whether y lies above every y the levels can hold.
    bool Beyond(uint32_t y) const;
    // The points with x in [x0s[q], x1s[q]) and y below ys[q], for `count`
    // (at most kLanes) questions q.
    template <bool kInOne>
    void CountBelow(std::size_t count, const std::size_t* x0s, const std::size_t* x1s,
                    const uint32_t* ys, std::size_t* counts) const;
    template <bool kInOne>
    void KthLeastOf(const CKthQuestion* questions, std::size_t count, uint32_t* values) const;
    template <bool kInOne>
    void CountEachOf(const CCountQuestion* questions, std::size_t count, std::size_t* counts) const;
    // The same with the processor's instruction that counts set bits.
    void KthLeastInOne(const CKthQuestion* questions, std::size_t count, uint32_t* values) const;
    void CountEachInOne(const CCountQuestion* questions, std::size_t count,
                        std::size_t* counts) const;

    std::size_t m_nSize = 0;
    std::vector<Level> m_levels;  // from the top bit down
};
