// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/TopicSimilarity.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "compare/MoveDetection.h"
#include "textdiff/CharDiff.h"
#include "textdiff/Normalise.h"

using IOLib::Topic;

namespace {

std::string Joined(const Topic& topic, const CDiffOptions& options) {
    if (!options.SetsAside()) {
        std::string bytes(topic.title.View());
        bytes += topic.text.View();
        return bytes;
    }
    CMappedText title;
    CMappedText text;
    NormaliseText(topic.title.View(), options, title, false);
    NormaliseText(topic.text.View(), options, text, false);
    return title.text + text.text;
}

// The length of the longest common subsequence of two byte strings, as L.
// Allison and T. I. Dix count it bit-parallel (in H. Hyyro's form): bit i of
// the row is clear where the common length of `a` up to i with `b` so far
// grows, and each byte of `b` advances the row by a few steps per 64 bytes
// of `a`. Throws std::bad_alloc.
uint32_t BitParallelCommon(std::string_view a, std::string_view b) {
    constexpr std::size_t kBits = 64;
    const std::size_t words = (a.size() + kBits - 1) / kBits;
    std::vector<uint64_t> where(256 * words, 0);  // per byte value, where `a` holds it
    for (std::size_t i = 0; i < a.size(); ++i) {
        where[static_cast<unsigned char>(a[i]) * words + i / kBits] |= uint64_t(1) << (i % kBits);
    }
    std::vector<uint64_t> row(words, ~uint64_t(0));
    for (const char c : b) {
        const uint64_t* match = &where[static_cast<unsigned char>(c) * words];
        uint64_t carry = 0;
        for (std::size_t w = 0; w < words; ++w) {
            const uint64_t v = row[w];
            const uint64_t u = v & match[w];
            uint64_t sum = v + u;
            const uint64_t over = sum < v ? 1 : 0;
            sum += carry;
            carry = over | (sum < carry ? 1 : 0);
            row[w] = sum | (v - u);
        }
    }
    std::size_t common = 0;
    for (std::size_t w = 0; w < words; ++w) {
        uint64_t grown = ~row[w];
        if (a.size() - w * kBits < kBits) {
            grown &= (uint64_t(1) << (a.size() - w * kBits)) - 1;
        }
        common += std::size_t(__builtin_popcountll(grown));
    }
    return uint32_t(common);
}

// Above this many steps (64 bytes of one topic against one byte of the
// other) the diff, whose work grows with the differences only, decides alone.
constexpr std::size_t kMostCountSteps = std::size_t(1) << 16;

}  // namespace

bool CommonBytesIfAlike(const Topic& a, const Topic& b, uint32_t& common, uint32_t& total,
                        const CDiffOptions& options) {
    const std::string x = Joined(a, options);
    const std::string y = Joined(b, options);
    total = static_cast<uint32_t>(x.size() + y.size());
    // A common start and end are part of the longest common subsequence:
    // only what lies between them is counted.
    const std::size_t most = std::min(x.size(), y.size());
    std::size_t start = 0;
    while (start < most && x[start] == y[start]) {
        ++start;
    }
    std::size_t end = 0;
    while (end < most - start && x[x.size() - 1 - end] == y[y.size() - 1 - end]) {
        ++end;
    }
    const std::string_view xMiddle = std::string_view(x).substr(start, x.size() - start - end);
    const std::string_view yMiddle = std::string_view(y).substr(start, y.size() - start - end);
    const std::string_view shorter = xMiddle.size() <= yMiddle.size() ? xMiddle : yMiddle;
    const std::string_view longer = xMiddle.size() <= yMiddle.size() ? yMiddle : xMiddle;
    const auto alike = [&](uint64_t bytes) {
        return 100 * bytes * 2 >= uint64_t(kMoveSimilarityPercent) * (x.size() + y.size());
    };
    if (!alike(start + end) && (shorter.size() + 63) / 64 * longer.size() <= kMostCountSteps &&
        !alike(start + end + BitParallelCommon(shorter, longer))) {
        return false;
    }
    common = 0;
    const CEditScript script = DiffCharacters(x, y);
    for (const CEditRun& run : script.Runs()) {
        if (run.kind == EditKind::Copy) {
            common += run.length;
        }
    }
    return true;
}
