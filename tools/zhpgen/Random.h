// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>

// A small generator whose sequence is fixed by its seed on every platform and
// library (SplitMix64), so that a seed always makes the same help file.
class CRandom {
public:
    explicit CRandom(uint64_t seed) : m_state(seed) {}

    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, n); n must not be 0.
    uint64_t Below(uint64_t n) { return Next() % n; }

    // Uniform in [0, 1).
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

    // True with the given probability.
    bool Chance(double probability) { return Unit() < probability; }

    // Exponentially distributed with the given mean.
    double Exponential(double mean) { return -mean * std::log(1.0 - Unit()); }

private:
    uint64_t m_state;
};
