#pragma once

#include <array>
#include <cstdint>

#include "iolib/Topic.h"

// Short prints of a topic's title and text: an exact hash under a key drawn
// once per process, that equal topics share, and a sketch (the least hash of its
// 8-byte windows in each of eight ranges of values) that similar topics are
// likely to share in part.

constexpr int kSketchSize = 8;

struct CTopicSketch {
    std::array<uint32_t, kSketchSize> m_aValues{};  // ascending, distinct
    uint8_t m_nCount = 0;  // fewer than kSketchSize when a text has few windows
};

// Equal titles and texts give equal hashes; other pairs rarely do (the seed is
// secret), and whoever relies on equality checks the bytes too.
uint64_t ExactTopicHash(const IOLib::Topic& topic);

CTopicSketch SketchTopic(const IOLib::Topic& topic);
