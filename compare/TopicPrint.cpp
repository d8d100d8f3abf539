#include "compare/TopicPrint.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "compare/KeyHash.h"

namespace {

constexpr std::size_t kWindow = 8;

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

// Every 8-byte window of the field; a field shorter than a window counts as one.
void OfferWindows(std::string_view field, uint64_t seed, CBinMinima& minima) {
    const std::size_t n = field.size();
    if (n < kWindow) {
        if (n > 0) {
            uint64_t word = n;  // the length keeps "a" apart from "a\0"
            std::memcpy(reinterpret_cast<char*>(&word) + 1, field.data(), n);
            minima.Offer(Mix(word, seed));
        }
        return;
    }
    const char* bytes = field.data();
    for (std::size_t i = 0; i + kWindow <= n; ++i) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        minima.Offer(Mix(word, seed));
    }
}

}  // namespace

uint64_t ExactTopicHash(const IOLib::Topic& topic) {
    static const uint64_t seed = ExactSeed();
    const std::string_view title = topic.title.View();
    const std::string_view text = topic.text.View();
    // The title's length first, so that no shift of bytes between the fields collides.
    const uint64_t t = XXH3_64bits_withSeed(title.data(), title.size(), seed ^ title.size());
    return XXH3_64bits_withSeed(text.data(), text.size(), t);
}

CTopicSketch SketchTopic(const IOLib::Topic& topic) {
    CBinMinima minima;
    OfferWindows(topic.title.View(), kSketchMultiplier, minima);
    OfferWindows(topic.text.View(), kSketchMultiplier, minima);
    CTopicSketch sketch;
    minima.Into(sketch);
    return sketch;
}
