#include "compare/TopicPrint.h"

#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "compare/KeyHash.h"

namespace {

constexpr std::size_t kWindow = 8;

uint64_t Seed(int which) {
    const SipHashKey& key = ProcessHashKey();
    return which == 0 ? key.k0 ^ 0x5ca1ab1e0ddba11ull : key.k1 | 1;
}

class CBottom {
public:
    explicit CBottom(CTopicSketch& sketch) : m_sketch(sketch) {}

    void Offer(uint32_t value) {
        auto& v = m_sketch.m_aValues;
        int n = m_sketch.m_nCount;
        if (n == kSketchSize && value >= v[n - 1]) {
            return;
        }
        int at = 0;
        while (at < n && v[at] < value) {
            ++at;
        }
        if (at < n && v[at] == value) {
            return;
        }
        if (n < kSketchSize) {
            ++n;
        }
        for (int i = n - 1; i > at; --i) {
            v[i] = v[i - 1];
        }
        v[at] = value;
        m_sketch.m_nCount = static_cast<uint8_t>(n);
    }

private:
    CTopicSketch& m_sketch;
};

uint32_t Mix(uint64_t word, uint64_t seed) {
    uint64_t h = (word ^ seed) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return static_cast<uint32_t>(h >> 32);
}

// Every 8-byte window of the field; a field shorter than a window counts as one.
void OfferWindows(std::string_view field, uint64_t seed, CBottom& bottom) {
    const std::size_t n = field.size();
    if (n < kWindow) {
        if (n > 0) {
            uint64_t word = n;  // the length keeps "a" apart from "a\0"
            std::memcpy(reinterpret_cast<char*>(&word) + 1, field.data(), n);
            bottom.Offer(Mix(word, seed ^ 0xA5A5A5A5ull));
        }
        return;
    }
    for (std::size_t i = 0; i + kWindow <= n; ++i) {
        uint64_t word;
        std::memcpy(&word, field.data() + i, sizeof word);
        bottom.Offer(Mix(word, seed));
    }
}

}  // namespace

uint64_t ExactTopicHash(const IOLib::Topic& topic) {
    static const uint64_t seed = Seed(0);
    const std::string_view title = topic.title.View();
    const std::string_view text = topic.text.View();
    // The title's length first, so that no shift of bytes between the fields collides.
    const uint64_t t = XXH3_64bits_withSeed(title.data(), title.size(), seed ^ title.size());
    return XXH3_64bits_withSeed(text.data(), text.size(), t);
}

CTopicSketch SketchTopic(const IOLib::Topic& topic) {
    static const uint64_t seed = Seed(1);
    CTopicSketch sketch;
    CBottom bottom(sketch);
    OfferWindows(topic.title.View(), seed, bottom);
    OfferWindows(topic.text.View(), seed, bottom);
    return sketch;
}

int SharedValues(const CTopicSketch& a, const CTopicSketch& b) {
    int shared = 0;
    int i = 0;
    int j = 0;
    while (i < a.m_nCount && j < b.m_nCount) {
        if (a.m_aValues[i] < b.m_aValues[j]) {
            ++i;
        } else if (b.m_aValues[j] < a.m_aValues[i]) {
            ++j;
        } else {
            ++shared;
            ++i;
            ++j;
        }
    }
    return shared;
}
