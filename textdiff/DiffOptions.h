// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

// How two texts are compared: one small value that travels with a comparison
// down to every diff it makes.

// The unit of an edit: single bytes, or words (runs of letters and digits,
// runs of blanks, line breaks, and any other byte on its own).
enum class DiffGranularity : std::uint8_t { Character, Word };

// Kinds of difference that can be set aside, as bits of CDiffOptions::ignore.
enum DiffIgnore : unsigned {
    IGNORE_NONE = 0,
    IGNORE_BLANKS = 1u << 0,
    IGNORE_LINE_BREAKS = 1u << 1,
    IGNORE_CASE = 1u << 2,
    IGNORE_TYPOGRAPHY = 1u << 3,
};

// The user's own rules of unimportant text, applied to both texts before they
// are compared.
class CReplaceRules;

struct CDiffOptions {
    DiffGranularity granularity = DiffGranularity::Character;
    unsigned ignore = IGNORE_NONE;               // DiffIgnore bits
    std::shared_ptr<const CReplaceRules> rules;  // null: none

    // Whether some differences are set aside rather than shown as changes.
    bool SetsAside() const { return ignore != IGNORE_NONE || rules != nullptr; }
    // The same options with another granularity.
    CDiffOptions With(DiffGranularity other) const {
        CDiffOptions options = *this;
        options.granularity = other;
        return options;
    }
};
