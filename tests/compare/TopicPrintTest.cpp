#include <gtest/gtest.h>

#include <memory>
#include <string>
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

}  // namespace
