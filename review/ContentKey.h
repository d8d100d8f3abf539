// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "iolib/Help.h"

// What a help file holds, as a 128-bit hash (XXH3) of its tree: every folder's
// number and name and every topic's number, title and text, in file order,
// each with its length. Two files of the same contents have the same key
// whatever their names, so a review stays with the contents when a file is
// renamed or copied, and a changed file gets another key.
struct CContentKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    // 32 lower-case hexadecimal digits.
    std::string ToHex() const;
    // False when `hex` is not 32 hexadecimal digits.
    static bool FromHex(std::string_view hex, CContentKey& key);
    friend bool operator==(const CContentKey&, const CContentKey&) = default;
};

CContentKey ContentKeyOf(const IOLib::Help& help);
