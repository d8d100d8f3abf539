// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Which prints a set of items may hold, as bits of a table several times
// larger than the set: a print it does not hold mostly finds its bit clear.
// The prints are keyed or well mixed hashes already, so their low bits serve
// as they are.
class CPrintFilter {
public:
    explicit CPrintFilter(std::size_t expected) {
        std::size_t words = 1;
        while (words * 64 < kBitsPerPrint * expected) {
            words *= 2;
        }
        m_bits.assign(words, 0);
        m_mask = words * 64 - 1;
    }
    void Add(uint64_t print) { m_bits[(print & m_mask) / 64] |= uint64_t(1) << (print % 64); }
    bool MayHold(uint64_t print) const {
        return (m_bits[(print & m_mask) / 64] >> (print % 64)) & 1;
    }

private:
    // Bits of the table per print: one print in sixteen that it does not
    // hold finds its bit set when it is full.
    static constexpr std::size_t kBitsPerPrint = 16;
    std::vector<uint64_t> m_bits;
    uint64_t m_mask = 0;
};
