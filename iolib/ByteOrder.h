// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace IOLib {

// The help file stores its numbers little-endian, whatever the host's order.

inline uint32_t ReadWord32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint16_t ReadWord16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

inline unsigned char* WriteWord32(unsigned char* p, uint32_t value) {
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
    p[2] = static_cast<unsigned char>(value >> 16);
    p[3] = static_cast<unsigned char>(value >> 24);
    return p + 4;
}

inline unsigned char* WriteWord16(unsigned char* p, uint16_t value) {
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
    return p + 2;
}

constexpr unsigned kWord32Size = 4;
constexpr unsigned kWord16Size = 2;

}  // namespace IOLib
