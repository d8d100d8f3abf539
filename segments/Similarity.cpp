// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/Similarity.h"

#include <algorithm>
#include <cstdint>

#include "textdiff/CharDiff.h"

int SegmentSimilarity(std::string_view oldText, std::string_view newText) {
    if (oldText == newText) {
        return kEqualSimilarity;
    }
    const CEditScript script = DiffCharacters(oldText, newText);
    std::uint64_t common = 0;
    for (const CEditRun& run : script.Runs()) {
        if (run.kind == EditKind::Copy) {
            common += run.length;
        }
    }
    // Of unequal texts twice the common bytes are fewer than all: below 100.
    const std::uint64_t all = oldText.size() + newText.size();
    return static_cast<int>(2 * common * kEqualSimilarity / all);
}

bool CanBePaired(std::size_t oldSize, std::size_t newSize) {
    const std::uint64_t all = std::uint64_t{oldSize} + newSize;
    return all > 0 && 2 * std::min<std::uint64_t>(oldSize, newSize) * kEqualSimilarity >=
                          std::uint64_t{kPairedSimilarity} * all;
}
