// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/zhpgen/CollidingNames.h"

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "tools/zhpgen/Random.h"

namespace {

// The standard library hashes a 16-byte string with MurmurHash64A: for each
// 8-byte word k, h = (h ^ f(k)) * kMul with f(k) = ShiftMix(k * kMul) * kMul,
// starting from h = seed ^ (16 * kMul). Every step can be undone, so for any
// first word there is a second word that leads to a chosen state, and all
// names built so hash alike.
constexpr uint64_t kMul = 0xc6a4a7935bd1e995ull;
constexpr uint64_t kStdSeed = 0xc70f6907ull;
constexpr uint64_t kTarget = 0x0123456789abcdefull;

uint64_t ShiftMix(uint64_t v) {
    return v ^ (v >> 47);  // its own inverse, as 47 >= 32
}

uint64_t Inverse(uint64_t odd) {
    uint64_t x = odd;  // right to 3 bits; each step doubles them
    for (int i = 0; i < 5; ++i) {
        x *= 2 - odd * x;
    }
    return x;
}

uint64_t Mix(uint64_t k) {
    return ShiftMix(k * kMul) * kMul;
}

uint64_t Unmix(uint64_t d, uint64_t mulInverse) {
    return ShiftMix(d * mulInverse) * mulInverse;
}

uint64_t Load(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

bool Usable(std::string_view name) {
    return name.find(' ') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// Eight bytes from a counter: letters and digits.
std::string Word(uint64_t n) {
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz012345";
    std::string word(8, 'a');
    for (char& c : word) {
        c = kDigits[n % 32];
        n /= 32;
    }
    return word;
}

}  // namespace

std::vector<std::string> NamesCollidingUnderStdHash(std::size_t count) {
    const uint64_t mulInverse = Inverse(kMul);
    const uint64_t start = kStdSeed ^ (kCollidingNameLength * kMul);
    std::vector<std::string> names;
    names.reserve(count);
    for (uint64_t n = 0; names.size() < count; ++n) {
        std::string name = Word(n);
        const uint64_t afterFirst = (start ^ Mix(Load(name.data()))) * kMul;
        const uint64_t second = Unmix((kTarget * mulInverse) ^ afterFirst, mulInverse);
        name.append(reinterpret_cast<const char*>(&second), sizeof second);
        if (Usable(name)) {
            names.push_back(std::move(name));
        }
    }
    const std::hash<std::string_view> hash;
    for (const std::string& name : names) {
        if (hash(name) != hash(names.front())) {
            throw std::runtime_error("this standard library hashes strings another way");
        }
    }
    return names;
}

std::vector<std::string> NamesInOneBucket(const SipHashKey& key, std::size_t buckets,
                                          std::size_t bucket, std::size_t count) {
    std::vector<std::string> names;
    names.reserve(count);
    for (uint64_t n = 0; names.size() < count; ++n) {
        std::string name = Word(n) + Word(n ^ 0x5555555555555555ull);
        if (SipHash13(key, name) % buckets == bucket) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

std::vector<std::string> RandomNames(uint64_t seed, std::size_t count) {
    CRandom random(seed);
    std::unordered_set<std::string> seen;
    std::vector<std::string> names;
    names.reserve(count);
    while (names.size() < count) {
        std::string name(kCollidingNameLength, 'a');
        for (char& c : name) {
            c = char(1 + random.Below(255));  // any byte but zero and the blank
            if (c == ' ') {
                c = '_';
            }
        }
        if (seen.insert(name).second) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

std::unique_ptr<IOLib::Help> HelpOfNames(const std::vector<std::string>& names, bool asTopics) {
    auto help = std::make_unique<IOLib::Help>();
    IOLib::HelpFolder& root = help->root;
    root.name.Assign("");
    const auto n = static_cast<uint32_t>(names.size());
    if (asTopics) {
        root.topics.Resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            IOLib::Topic& topic = *root.topics.GetAt(i);
            topic.title.Assign(names[i]);
            topic.text.Assign("");
            topic.parent = &root;
        }
    } else {
        root.subfolders.Resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            IOLib::HelpFolder& folder = *root.subfolders.GetAt(i);
            folder.name.Assign(names[i]);
            folder.parent = &root;
        }
    }
    return help;
}
