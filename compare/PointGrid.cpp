// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/PointGrid.h"

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bit j set where bit `bit` of ys[j] is, for the `count` (at most 64) values.
uint64_t BitsOfWord(const uint32_t* ys, std::size_t count, int bit) {
    uint64_t set = 0;
    std::size_t j = 0;
#if defined(__SSE2__)
    // Four at a time: the bit shifted to the top of each lane, whose sign
    // bits one instruction gathers.
    const __m128i shift = _mm_cvtsi32_si128(31 - bit);
    for (; j + 4 <= count; j += 4) {
        const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ys + j));
        const int signs = _mm_movemask_ps(_mm_castsi128_ps(_mm_sll_epi32(lanes, shift)));
        set |= uint64_t(unsigned(signs)) << j;
    }
#endif
    for (; j < count; ++j) {
        set |= uint64_t((ys[j] >> bit) & 1) << j;
    }
    return set;
}

}  // namespace

CPointGrid::CPointGrid(std::vector<uint32_t> ys, uint32_t bound) : m_nSize(ys.size()) {
    int levels = 0;
    while (levels < 32 && (uint64_t(1) << levels) < bound) {
        ++levels;
    }
    const std::size_t words = (m_nSize + 63) / 64;
    std::vector<uint32_t> here(std::move(ys));
    std::vector<uint32_t> below(m_nSize);
    m_levels.resize(std::size_t(levels));
    for (int l = 0; l < levels; ++l) {
        const int bit = levels - 1 - l;
        Level& level = m_levels[std::size_t(l)];
        level.words.assign(words + 1, Word{0, 0});
        for (std::size_t w = 0; w < words; ++w) {
            const uint64_t set =
                BitsOfWord(here.data() + 64 * w, std::min<std::size_t>(64, m_nSize - 64 * w), bit);
            level.words[w].bits = set;
            level.words[w + 1].ranks = level.words[w].ranks + BitsSet<false>(set);
        }
        level.zeros = m_nSize - std::size_t(level.words[words].ranks);
        if (l + 1 == levels) {
            break;  // no level below to deal the points to
        }
        // A stable deal, those without the bit first, without a branch.
        std::size_t ones = 0;
        for (std::size_t i = 0; i < m_nSize; ++i) {
            const std::size_t set = (here[i] >> bit) & 1;
            below[set ? level.zeros + ones : i - ones] = here[i];
            ones += set;
        }
        std::swap(here, below);
    }
}

template <bool kInOne>
[[gnu::always_inline]] inline void CPointGrid::KthLeastOf(const CKthQuestion* questions,
                                                          std::size_t count,
                                                          uint32_t* values) const {
    for (std::size_t first = 0; first < count; first += kLanes) {
        const std::size_t lanes = std::min(kLanes, count - first);
        std::size_t x0[kLanes], x1[kLanes], k[kLanes];
        uint32_t value[kLanes] = {};
        for (std::size_t q = 0; q < lanes; ++q) {
            x0[q] = questions[first + q].x0;
            x1[q] = questions[first + q].x1;
            k[q] = questions[first + q].k;
        }
        for (std::size_t l = 0; l < m_levels.size(); ++l) {
            const Level& level = m_levels[l];
            const uint32_t bit = uint32_t(1) << (m_levels.size() - 1 - l);
            // Without branches: which way each question goes is a coin toss.
            for (std::size_t q = 0; q < lanes; ++q) {
                const std::size_t ones0 = Ones<kInOne>(level, x0[q]);
                const std::size_t ones1 = Ones<kInOne>(level, x1[q]);
                const std::size_t zerosIn = (x1[q] - x0[q]) - (ones1 - ones0);
                const bool set = k[q] >= zerosIn;
                k[q] -= set ? zerosIn : 0;
                value[q] |= set ? bit : 0;
                x0[q] = set ? level.zeros + ones0 : x0[q] - ones0;
                x1[q] = set ? level.zeros + ones1 : x1[q] - ones1;
            }
        }
        std::copy(value, value + lanes, values + first);
    }
}

bool CPointGrid::Beyond(uint32_t y) const {
    return m_levels.size() < 32 && y >> m_levels.size() != 0;
}

template <bool kInOne>
[[gnu::always_inline]] inline void CPointGrid::CountBelow(std::size_t count, const std::size_t* x0s,
                                                          const std::size_t* x1s,
                                                          const uint32_t* ys,
                                                          std::size_t* counts) const {
    std::size_t x0[kLanes], x1[kLanes];
    for (std::size_t q = 0; q < count; ++q) {
        x0[q] = x0s[q];
        x1[q] = x1s[q];
        counts[q] = 0;
    }
    for (std::size_t l = 0; l < m_levels.size(); ++l) {
        const Level& level = m_levels[l];
        const std::size_t shift = m_levels.size() - 1 - l;
        for (std::size_t q = 0; q < count; ++q) {
            const std::size_t ones0 = Ones<kInOne>(level, x0[q]);
            const std::size_t ones1 = Ones<kInOne>(level, x1[q]);
            const bool set = (ys[q] >> shift) & 1;
            counts[q] += set ? (x1[q] - x0[q]) - (ones1 - ones0) : 0;
            x0[q] = set ? level.zeros + ones0 : x0[q] - ones0;
            x1[q] = set ? level.zeros + ones1 : x1[q] - ones1;
        }
    }
    for (std::size_t q = 0; q < count; ++q) {
        if (Beyond(ys[q])) {
            counts[q] = x1s[q] - x0s[q];
        }
    }
}

template <bool kInOne>
[[gnu::always_inline]] inline void CPointGrid::CountEachOf(const CCountQuestion* questions,
                                                           std::size_t count,
                                                           std::size_t* counts) const {
    // Two descents a question: below y1 and below y0.
    constexpr std::size_t kPerBatch = kLanes / 2;
    for (std::size_t first = 0; first < count; first += kPerBatch) {
        const std::size_t batch = std::min(kPerBatch, count - first);
        std::size_t x0[kLanes], x1[kLanes], below[kLanes];
        uint32_t ys[kLanes];
        for (std::size_t q = 0; q < batch; ++q) {
            const CCountQuestion& question = questions[first + q];
            x0[2 * q] = x0[2 * q + 1] = question.x0;
            x1[2 * q] = x1[2 * q + 1] = question.x1;
            ys[2 * q] = question.y1;
            ys[2 * q + 1] = question.y0;
        }
        CountBelow<kInOne>(2 * batch, x0, x1, ys, below);
        for (std::size_t q = 0; q < batch; ++q) {
            const CCountQuestion& question = questions[first + q];
            counts[first + q] = question.y0 >= question.y1 ? 0 : below[2 * q] - below[2 * q + 1];
        }
    }
}

// The processors the program is built for need not count set bits in one
// instruction (POPCNT on x86-64); the descents, nearly all counting, are
// made a second time for those that can, and picked when first asked.
#if defined(__x86_64__)
#define COUNTS_IN_ONE __attribute__((target("popcnt")))
namespace {
bool CountsInOne() {
    static const bool counts = __builtin_cpu_supports("popcnt");
    return counts;
}
}  // namespace
#else
#define COUNTS_IN_ONE
namespace {
bool CountsInOne() {
    return true;  // the compiler's count is one instruction where there is one
}
}  // namespace
#endif

COUNTS_IN_ONE void CPointGrid::KthLeastInOne(const CKthQuestion* questions, std::size_t count,
                                             uint32_t* values) const {
    KthLeastOf<true>(questions, count, values);
}

COUNTS_IN_ONE void CPointGrid::CountEachInOne(const CCountQuestion* questions, std::size_t count,
                                              std::size_t* counts) const {
    CountEachOf<true>(questions, count, counts);
}

void CPointGrid::KthLeastEach(const CKthQuestion* questions, std::size_t count,
                              uint32_t* values) const {
    if (CountsInOne()) {
        KthLeastInOne(questions, count, values);
    } else {
        KthLeastOf<false>(questions, count, values);
    }
}

void CPointGrid::CountEach(const CCountQuestion* questions, std::size_t count,
                           std::size_t* counts) const {
    if (CountsInOne()) {
        CountEachInOne(questions, count, counts);
    } else {
        CountEachOf<false>(questions, count, counts);
    }
}
