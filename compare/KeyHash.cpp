// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/KeyHash.h"

#include <bit>
#include <chrono>
#include <cstring>
#include <random>

namespace {

constexpr uint64_t Rotl(uint64_t x, int b) {
    return (x << b) | (x >> (64 - b));
}

struct SipState {
    uint64_t v0, v1, v2, v3;

    void Round() {
        v0 += v1;
        v1 = Rotl(v1, 13);
        v1 ^= v0;
        v0 = Rotl(v0, 32);
        v2 += v3;
        v3 = Rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = Rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = Rotl(v1, 17);
        v1 ^= v2;
        v2 = Rotl(v2, 32);
    }

    template <int Rounds>
    void Absorb(uint64_t m) {
        v3 ^= m;
        for (int i = 0; i < Rounds; ++i) {
            Round();
        }
        v0 ^= m;
    }
};

// Little-endian, as the algorithm reads its message words.
uint64_t LoadWord(const unsigned char* p, std::size_t n) {
    uint64_t m = 0;
    for (std::size_t i = 0; i < n; ++i) {
        m |= uint64_t(p[i]) << (8 * i);
    }
    return m;
}

uint64_t LoadWord(const unsigned char* p) {
    uint64_t m;
    std::memcpy(&m, p, sizeof m);
    if constexpr (std::endian::native == std::endian::big) {
        m = LoadWord(p, 8);
    }
    return m;
}

SipHashKey DrawKey() {
    SipHashKey key;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // A fuzzer needs the same path for the same input.
    key.k0 = 0x0706050403020100ull;
    key.k1 = 0x0f0e0d0c0b0a0908ull;
    return key;
#endif
    try {
        std::random_device device;
        key.k0 = (uint64_t(device()) << 32) ^ device();
        key.k1 = (uint64_t(device()) << 32) ^ device();
    } catch (...) {
        // No entropy source: the clock and this process's address layout still
        // give a key nobody can know in advance.
        const uint64_t now = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        const uint64_t where = uint64_t(reinterpret_cast<std::uintptr_t>(&key));
        key.k0 = now * 0x9E3779B97F4A7C15ull ^ where;
        key.k1 = where * 0xBF58476D1CE4E5B9ull ^ (now >> 7);
    }
    return key;
}

template <int CompressionRounds, int FinalizationRounds>
uint64_t Hash(const SipHashKey& key, std::string_view bytes) {
    SipState s{key.k0 ^ 0x736f6d6570736575ull, key.k1 ^ 0x646f72616e646f6dull,
               key.k0 ^ 0x6c7967656e657261ull, key.k1 ^ 0x7465646279746573ull};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const std::size_t whole = n & ~std::size_t(7);
    for (std::size_t i = 0; i < whole; i += 8) {
        s.Absorb<CompressionRounds>(LoadWord(p + i));
    }
    // The last word holds the remaining bytes and the length's low byte on top.
    s.Absorb<CompressionRounds>(LoadWord(p + whole, n - whole) | (uint64_t(n & 0xFF) << 56));
    s.v2 ^= 0xFF;
    for (int i = 0; i < FinalizationRounds; ++i) {
        s.Round();
    }
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace

uint64_t SipHash13(const SipHashKey& key, std::string_view bytes) {
    return Hash<1, 3>(key, bytes);
}

uint64_t SipHash24(const SipHashKey& key, std::string_view bytes) {
    return Hash<2, 4>(key, bytes);
}

const SipHashKey& ProcessHashKey() {
    static const SipHashKey key = DrawKey();
    return key;
}
