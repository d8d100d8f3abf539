#pragma once

#include <array>
#include <cstdint>

#include "iolib/Topic.h"

// Short prints of a topic's title and text: an exact hash under a key drawn
// once per process, that equal topics share, and a sketch (the least hash of
// its chosen 8-byte windows in each of eight ranges of values) that similar
// topics are likely to share in part. The windows chosen are those that start
// a field, those that follow a blank byte (a space, tab, line break or other
// byte up to 0x20), and every window inside a run of 32 or more non-blank
// bytes: a choice by the bytes alone, so that a stretch two texts share gives
// both the same windows, at a sixth of the work of taking every window in
// prose. Two texts whose common stretches hold no chosen window share no
// sketch value: in prose, texts that have no stretch of a blank and the 8
// bytes after it in common.

constexpr int kSketchSize = 8;

struct CTopicSketch {
    std::array<uint32_t, kSketchSize> m_aValues{};  // ascending, distinct
    uint8_t m_nCount = 0;  // fewer than kSketchSize when a text has few windows
};

// Equal titles and texts give equal hashes; other pairs rarely do (the seed is
// secret), and whoever relies on equality checks the bytes too.
uint64_t ExactTopicHash(const IOLib::Topic& topic);

CTopicSketch SketchTopic(const IOLib::Topic& topic);
