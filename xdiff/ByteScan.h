// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Byte scanning a word at a time.

#include <bit>
#include <cstdint>
#include <cstring>

// A word loaded from memory holds its first byte in its lowest bits: the scans
// below and the record checks built on them count on it.
static_assert(std::endian::native == std::endian::little, "the engine needs a little-endian host");

constexpr long kWordBytes = sizeof(uint64_t);
constexpr uint64_t kEveryByte = 0x0101010101010101ull;  // times a byte: that byte in every place
constexpr uint64_t kLowSevenBits = 0x7F7F7F7F7F7F7F7Full;
constexpr int kHighBit = 7;
constexpr int kTopByteShift = 56;

inline uint64_t LoadWord(const void* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// One bit (the high one) per zero byte of a word, exactly.
inline uint64_t ZeroBytes(uint64_t word) {
    return ~(((word & kLowSevenBits) + kLowSevenBits) | word | kLowSevenBits);
}

// How many of the bytes are `value`.
inline long CountByte(const char* bytes, long size, unsigned char value) {
    long count = 0;
    long i = 0;
    for (; i + kWordBytes <= size; i += kWordBytes) {
        // The high bits moved to the bottom of their bytes, then summed into
        // the top byte by the multiplication.
        const uint64_t found = ZeroBytes(LoadWord(bytes + i) ^ (value * kEveryByte)) >> kHighBit;
        count += static_cast<long>((found * kEveryByte) >> kTopByteShift);
    }
    for (; i < size; ++i) {
        count += static_cast<unsigned char>(bytes[i]) == value;
    }
    return count;
}

// Equal bytes at the start of a and b, at most `limit`.
inline long CommonPrefixBytes(const unsigned char* a, const unsigned char* b, long limit) {
    long same = 0;
    while (same + kWordBytes <= limit) {
        const uint64_t differ = LoadWord(a + same) ^ LoadWord(b + same);
        if (differ) {
            return same + __builtin_ctzll(differ) / 8;  // the lowest byte comes first
        }
        same += kWordBytes;
    }
    while (same < limit && a[same] == b[same]) {
        ++same;
    }
    return same;
}

// Equal bytes in front of aEnd and bEnd (read backwards), at most `limit`.
inline long CommonSuffixBytes(const unsigned char* aEnd, const unsigned char* bEnd, long limit) {
    long same = 0;
    while (same + kWordBytes <= limit) {
        const uint64_t differ =
            LoadWord(aEnd - same - kWordBytes) ^ LoadWord(bEnd - same - kWordBytes);
        if (differ) {
            return same + __builtin_clzll(differ) / 8;  // the highest byte comes last
        }
        same += kWordBytes;
    }
    while (same < limit && aEnd[-same - 1] == bEnd[-same - 1]) {
        ++same;
    }
    return same;
}
