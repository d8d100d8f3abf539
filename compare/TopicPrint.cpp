// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/TopicPrint.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "compare/KeyHash.h"

namespace {

constexpr std::size_t kWindow = 8;
// Bytes up to this one (space, tab, line breaks, other control bytes) are
// blank. A window starts this many bytes before each: the end of a word, the
// blank and the start of the next, which few texts share by chance (a window
// inside one word would be as common as the word).
constexpr unsigned char kLastBlank = 0x20;
constexpr std::size_t kBeforeBlank = 2;
// A run of this many non-blank bytes (no prose word is that long) is sketched
// at every position, so that texts without blanks are sketched too.
constexpr std::size_t kLongRun = 32;

uint64_t ExactSeed() {
    return ProcessHashKey().k0 ^ 0x5ca1ab1e0ddba11ull;
}

// The sketch's multiplier is fixed, so that the same two files always give the
// same moves. Nothing depends on keeping it secret: however texts are made to
// share sketch values, each removed topic is diffed with a bounded number of
// candidates, and no hash table is keyed by the values.
constexpr uint64_t kSketchMultiplier = 0x9E3779B97F4A7C15ull;

// The least value of each of kSketchSize ranges of values (its top bits
// name the range): a sketch made with one hash per window and no branch.
class CBinMinima {
public:
    static constexpr int kShift = 32 - 3;
    static_assert((1 << (32 - kShift)) == kSketchSize);

    void Offer(uint32_t value) {
        uint32_t& least = m_aLeast[value >> kShift];
        least = value < least ? value : least;
    }

    void Into(CTopicSketch& sketch) const {
        sketch.m_nCount = 0;
        for (uint32_t least : m_aLeast) {
            if (least != UINT32_MAX) {
                sketch.m_aValues[sketch.m_nCount++] = least;  // ascending: the ranges are
            }
        }
    }

private:
    uint32_t m_aLeast[kSketchSize] = {UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX,
                                      UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};
};

// A multiplicative hash with an odd multiplier: its high half depends on every
// byte of the window.
uint32_t Mix(uint64_t word, uint64_t multiplier) {
    return static_cast<uint32_t>((word * multiplier) >> 32);
}

uint32_t WindowAt(const char* bytes, std::size_t at) {
    uint64_t word;
    std::memcpy(&word, bytes + at, sizeof word);
    return Mix(word, kSketchMultiplier);
}

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= kLastBlank;
}

// Bit i set where bytes[i] is blank, for 16 bytes.
uint64_t BlankMask16(const char* bytes) {
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i last = _mm_set1_epi8(static_cast<char>(kLastBlank));
    // max(b, last) == last exactly where b <= last, unsigned.
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(block, last), last)));
#else
    uint64_t mask = 0;
    for (int i = 0; i < 16; ++i) {
        mask |= uint64_t(IsBlank(bytes[i])) << i;
    }
    return mask;
#endif
}

// Offers the windows of a field that go into its sketch (see TopicPrint.h) to
// `minima`, anything with Offer(uint32_t). The state lives in locals, so that
// the loop over the blanks keeps it in registers.
template <class Sink>
void OfferChosen(std::string_view field, Sink& minima) {
    const char* const bytes = field.data();
    const std::size_t size = field.size();
    if (size < kWindow) {
        // A field shorter than a window counts as one.
        if (size > 0) {
            uint64_t word = size;  // the length keeps "a" apart from "a\0"
            std::memcpy(reinterpret_cast<char*>(&word) + 1, bytes, size);
            minima.Offer(Mix(word, kSketchMultiplier));
        }
        return;
    }
    const std::size_t last = size - kWindow;  // where the last window starts
    std::size_t run = 0;                      // where the current run of non-blank bytes began
    // The run of non-blank bytes from `run` ends before `end`: a long one
    // offers every window that starts inside it.
    auto endRun = [&](std::size_t end) {
        if (end - run >= kLongRun) {
            for (std::size_t i = run; i < end && i <= last; ++i) {
                minima.Offer(WindowAt(bytes, i));
            }
        }
    };
    auto blank = [&](std::size_t at) {
        endRun(at);
        run = at + 1;
        if (at >= kBeforeBlank && at - kBeforeBlank <= last) {
            minima.Offer(WindowAt(bytes, at - kBeforeBlank));
        }
    };
    auto blanks = [&](std::size_t base, uint64_t mask) {
        for (; mask != 0; mask &= mask - 1) {
            blank(base + unsigned(__builtin_ctzll(mask)));
        }
    };
    minima.Offer(WindowAt(bytes, 0));
    if (size < 16) {
        for (std::size_t i = 0; i < size; ++i) {
            if (IsBlank(bytes[i])) {
                blank(i);
            }
        }
    } else {
        // 64 bytes a mask, so that the loops over the blanks end seldom:
        // each end is a jump mispredicted.
        std::size_t base = 0;
        for (; base + 64 <= size; base += 64) {
            blanks(base, BlankMask16(bytes + base) | BlankMask16(bytes + base + 16) << 16 |
                             BlankMask16(bytes + base + 32) << 32 |
                             BlankMask16(bytes + base + 48) << 48);
        }
        if (base < size) {
            // Fewer than 64 bytes left: the last 16 of the field are read
            // again rather than one by one.
            const std::size_t rest = size - base;
            uint64_t mask = 0;
            std::size_t done = 0;
            for (; done + 16 <= rest; done += 16) {
                mask |= BlankMask16(bytes + base + done) << done;
            }
            if (done < rest) {
                const std::size_t from = size - 16;  // before base + done
                mask |= (BlankMask16(bytes + from) >> (base + done - from)) << done;
            }
            blanks(base, mask);
        }
    }
    endRun(size);
    minima.Offer(WindowAt(bytes, last));
}

}  // namespace

uint64_t TextHash(const IOLib::Topic& topic) {
    static const uint64_t seed = ExactSeed();
    const std::string_view text = topic.text.View();
    return XXH3_64bits_withSeed(text.data(), text.size(), seed);
}

uint64_t ExactTopicHash(const IOLib::Topic& topic, uint64_t textHash) {
    const std::string_view title = topic.title.View();
    // The title's length too, so that no shift of bytes between the fields collides.
    return XXH3_64bits_withSeed(title.data(), title.size(), textHash ^ title.size());
}

uint64_t ExactTopicHash(const IOLib::Topic& topic) {
    return ExactTopicHash(topic, TextHash(topic));
}

CTopicSketch SketchTopic(const IOLib::Topic& topic) {
    CBinMinima minima;
    OfferChosen(topic.title.View(), minima);
    OfferChosen(topic.text.View(), minima);
    CTopicSketch sketch{};
    minima.Into(sketch);
    return sketch;
}

void AppendChosenWindows(const IOLib::Topic& topic, std::vector<uint32_t>& values) {
    struct CAppend {
        std::vector<uint32_t>& values;
        void Offer(uint32_t value) { values.push_back(value); }
    } append{values};
    OfferChosen(topic.title.View(), append);
    OfferChosen(topic.text.View(), append);
}

CTopicSketch SketchTopicWithout(const IOLib::Topic& topic, const uint32_t* left,
                                std::size_t leftCount) {
    // The least of each range and, while there are no more than kSketchSize,
    // every value kept.
    class CFewOrLeast {
    public:
        CFewOrLeast(const uint32_t* left, std::size_t count) : m_pLeft(left), m_nLeft(count) {}
        void Offer(uint32_t value) {
            if (std::binary_search(m_pLeft, m_pLeft + m_nLeft, value)) {
                return;
            }
            m_minima.Offer(value);
            if (m_nFew <= kSketchSize &&
                std::find(m_aFew, m_aFew + std::min(m_nFew, kSketchSize), value) ==
                    m_aFew + std::min(m_nFew, kSketchSize)) {
                if (m_nFew < kSketchSize) {
                    m_aFew[m_nFew] = value;
                }
                ++m_nFew;
            }
        }
        void Into(CTopicSketch& sketch) {
            if (m_nFew > kSketchSize) {
                m_minima.Into(sketch);
                return;
            }
            std::sort(m_aFew, m_aFew + m_nFew);
            std::copy(m_aFew, m_aFew + m_nFew, sketch.m_aValues.begin());
            sketch.m_nCount = uint8_t(m_nFew);
        }

    private:
        const uint32_t* m_pLeft;
        std::size_t m_nLeft;
        CBinMinima m_minima;
        uint32_t m_aFew[kSketchSize] = {};
        int m_nFew = 0;  // kSketchSize + 1 once there are more
    } sink(left, leftCount);
    OfferChosen(topic.title.View(), sink);
    OfferChosen(topic.text.View(), sink);
    CTopicSketch sketch{};
    sink.Into(sketch);
    return sketch;
}
