// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compare/TopicPrint.h"
#include "tools/zhpgen/Random.h"

namespace {

// Topics cannot be copied; each made here lives until the test ends.
const IOLib::Topic& Make(const std::string& title, const std::string& text) {
    static std::vector<std::unique_ptr<IOLib::Topic>> made;
    made.push_back(std::make_unique<IOLib::Topic>());
    made.back()->title.Assign(title);
    made.back()->text.Assign(text);
    return *made.back();
}

int Shared(const CTopicSketch& a, const CTopicSketch& b) {
    int shared = 0;
    for (int i = 0; i < a.m_nCount; ++i) {
        for (int j = 0; j < b.m_nCount; ++j) {
            shared += a.m_aValues[i] == b.m_aValues[j];
        }
    }
    return shared;
}

std::string RandomText(CRandom& random, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        text += char('a' + random.Below(26));
    }
    return text;
}

// Equal topics print alike; bytes moved between title and text, or a zero byte
// more, print apart.
TEST(TopicPrintTest, ExactPrintsTellEveryByteAndTheFieldItIsIn) {
    EXPECT_EQ(ExactTopicHash(Make("t", "body")), ExactTopicHash(Make("t", "body")));
    EXPECT_NE(ExactTopicHash(Make("ab", "c")), ExactTopicHash(Make("a", "bc")));
    EXPECT_NE(ExactTopicHash(Make("t", "body")),
              ExactTopicHash(Make("t", std::string("body\0", 5))));
    EXPECT_NE(ExactTopicHash(Make("", "")), ExactTopicHash(Make("", std::string(1, '\0'))));
}

// A text and an edited copy share most of their sketch; unrelated texts hardly
// any; a short text has as many values as windows.
TEST(TopicPrintTest, SketchesOfSimilarTextsShareValues) {
    CRandom random(3);
    const std::string text = RandomText(random, 400);
    std::string edited = text;
    edited[200] = '-';
    const CTopicSketch a = SketchTopic(Make("t", text));
    const CTopicSketch b = SketchTopic(Make("t", edited));
    const CTopicSketch c = SketchTopic(Make("u", RandomText(random, 400)));
    EXPECT_EQ(a.m_nCount, kSketchSize);
    EXPECT_GE(Shared(a, b), kSketchSize - 2);
    EXPECT_LE(Shared(a, c), 1);
    for (int i = 1; i < a.m_nCount; ++i) {
        EXPECT_LT(a.m_aValues[i - 1], a.m_aValues[i]);
    }
    EXPECT_LE(SketchTopic(Make("", "abc")).m_nCount, 1);
    EXPECT_EQ(SketchTopic(Make("", "")).m_nCount, 0);
}

// The sketch as its definition reads, one window at a time: the windows
// that start or end a field, start two bytes before a blank byte (up to
// 0x20), or start in a run of 32 or more non-blank bytes; a field shorter
// than a window is one value of its own.
class CPlainSketch {
public:
    void Offer(std::string_view field) {
        const std::size_t n = field.size();
        if (n < kWindow) {
            if (n > 0) {
                uint64_t word = n;
                std::memcpy(reinterpret_cast<char*>(&word) + 1, field.data(), n);
                Take(word);
            }
            return;
        }
        auto blank = [&](std::size_t i) { return static_cast<unsigned char>(field[i]) <= 0x20; };
        for (std::size_t i = 0; i + kWindow <= n; ++i) {
            std::size_t from = i;
            while (from > 0 && !blank(from - 1)) {
                --from;
            }
            std::size_t to = i;
            while (to < n && !blank(to)) {
                ++to;
            }
            const bool longRun = !blank(i) && to - from >= 32;
            if (i == 0 || blank(i + 2) || longRun || i + kWindow == n) {
                uint64_t word;
                std::memcpy(&word, field.data() + i, sizeof word);
                Take(word);
            }
        }
    }

    std::vector<uint32_t> Values() const {
        std::vector<uint32_t> values;
        for (uint32_t least : m_least) {
            if (least != UINT32_MAX) {
                values.push_back(least);
            }
        }
        return values;
    }

private:
    static constexpr std::size_t kWindow = 8;
    void Take(uint64_t word) {
        const auto value = static_cast<uint32_t>((word * 0x9E3779B97F4A7C15ull) >> 32);
        m_least[value >> 29] = std::min(m_least[value >> 29], value);
    }
    std::array<uint32_t, kSketchSize> m_least{UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX,
                                              UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};
};

// Fields of every length about the blocks the sketch reads at once, of
// words, runs of blanks, long runs without blanks and the bytes next to the
// least and the greatest blank.
std::string RandomField(CRandom& random) {
    static const char kBytes[] = {'a',    'z',    ' ',    '\r',   '\n',   '\t',   '\0', '\x1f',
                                  '\x20', '\x21', '\x7f', '\xa0', '\xe0', '\xff', '.',  '0'};
    const auto length = static_cast<int>(random.Below(random.Below(4) == 0 ? 300 : 90));
    std::string field;
    while (static_cast<int>(field.size()) < length) {
        if (random.Below(12) == 0) {
            field.append(28 + random.Below(10), char('b' + random.Below(3)));  // about 32
        } else {
            field += kBytes[random.Below(sizeof kBytes)];
        }
    }
    field.resize(static_cast<std::size_t>(length));
    return field;
}

TEST(TopicPrintTest, SketchesTakeTheWindowsTheirDefinitionNames) {
    CRandom random(11);
    for (int i = 0; i < 3000; ++i) {
        const std::string title = RandomField(random);
        const std::string text = RandomField(random);
        CPlainSketch plain;
        plain.Offer(title);
        plain.Offer(text);
        const CTopicSketch sketch = SketchTopic(Make(title, text));
        const std::vector<uint32_t> values(sketch.m_aValues.begin(),
                                           sketch.m_aValues.begin() + sketch.m_nCount);
        ASSERT_EQ(values, plain.Values()) << "title \"" << title << "\" text \"" << text << "\"";
    }
}

}  // namespace
