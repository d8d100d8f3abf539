// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A hash of string keys under a secret key, for the sets and maps that pair a
// folder's children by name. Names come from the help files, which anyone may
// craft; with a hash whose seed is public they can be made to share one
// bucket, and every lookup then walks all of them. SipHash under a key drawn
// at random once per process leaves nothing to aim at.
struct SipHashKey {
    uint64_t k0 = 0;
    uint64_t k1 = 0;
};

// SipHash-1-3 (one round per 8-byte block, three at the end) serves the
// matching; SipHash-2-4, the algorithm's first variant, is there to check the
// shared code against its published values.
uint64_t SipHash13(const SipHashKey& key, std::string_view bytes);
uint64_t SipHash24(const SipHashKey& key, std::string_view bytes);

// The key of this process: random, drawn on first use, the same thereafter.
const SipHashKey& ProcessHashKey();

// The hasher of the matching's containers. Tests give it a key of their own to
// see the buckets that a key makes.
class CKeyHash {
public:
    CKeyHash() : m_key(ProcessHashKey()) {}
    explicit CKeyHash(const SipHashKey& key) : m_key(key) {}

    std::size_t operator()(std::string_view bytes) const { return SipHash13(m_key, bytes); }

private:
    SipHashKey m_key;
};

// The same for numbers that a file's shape decides (indices, pairs of them),
// which the standard library would hash as themselves.
class CNumberHash {
public:
    std::size_t operator()(uint64_t number) const {
        return SipHash13(m_key,
                         std::string_view(reinterpret_cast<const char*>(&number), sizeof number));
    }

private:
    SipHashKey m_key = ProcessHashKey();
};
