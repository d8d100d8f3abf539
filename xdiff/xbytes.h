#pragma once

// Runs of equal bytes, found a word at a time.

#include <cstdint>
#include <cstring>

// Equal bytes at the start of a and b, at most `limit`, compared a word at a time.
inline long CommonPrefixBytes(const unsigned char* a, const unsigned char* b, long limit) {
    long same = 0;
    while (same + 8 <= limit) {
        uint64_t wa, wb;
        std::memcpy(&wa, a + same, 8);
        std::memcpy(&wb, b + same, 8);
        if (wa != wb) {
            return same + __builtin_ctzll(wa ^ wb) / 8;
        }
        same += 8;
    }
    while (same < limit && a[same] == b[same]) {
        ++same;
    }
    return same;
}

// Equal bytes in front of a and b (read backwards), at most `limit`.
inline long CommonSuffixBytes(const unsigned char* aEnd, const unsigned char* bEnd, long limit) {
    long same = 0;
    while (same + 8 <= limit) {
        uint64_t wa, wb;
        std::memcpy(&wa, aEnd - same - 8, 8);
        std::memcpy(&wb, bEnd - same - 8, 8);
        if (wa != wb) {
            return same + __builtin_clzll(wa ^ wb) / 8;
        }
        same += 8;
    }
    while (same < limit && aEnd[-same - 1] == bEnd[-same - 1]) {
        ++same;
    }
    return same;
}
