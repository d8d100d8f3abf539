// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "iolib/Topic.h"

// Short prints of a topic's title and text: an exact hash under a key drawn
// once per process, that equal topics share, and a sketch (the least hash of
// its chosen 8-byte windows in each of eight ranges of values) that similar
// topics are likely to share in part. The windows chosen are: the first and
// the last of a field (title or text); for each blank byte (a space, tab,
// line break or other byte up to 0x20), the one that starts two bytes before
// it; and every window that starts inside a run of 32 or more non-blank
// bytes. The choice looks at the bytes alone, so a stretch two texts share
// gives both the same windows, and it takes about one window in seven of
// prose. Two texts share no sketch value unless they share a chosen window:
// in prose, a stretch of two bytes, a blank and the five bytes after it.

constexpr int kSketchSize = 8;

// Left unset by default, so that a table of many is written once, by whoever
// makes them; SketchTopic sets every member.
struct CTopicSketch {
    std::array<uint32_t, kSketchSize> m_aValues;  // ascending, distinct; the rest zero
    uint8_t m_nCount;  // fewer than kSketchSize when a text has few windows
};

// Equal titles and texts give equal hashes; other pairs rarely do (the seed is
// secret), and whoever relies on equality checks the bytes too. The exact
// hash is made from the hash of the text, which tells equal texts alike.
uint64_t TextHash(const IOLib::Topic& topic);
uint64_t ExactTopicHash(const IOLib::Topic& topic, uint64_t textHash);
uint64_t ExactTopicHash(const IOLib::Topic& topic);

CTopicSketch SketchTopic(const IOLib::Topic& topic);

// The values of the windows that the sketch of `topic` chooses from, each as
// often as it is chosen, appended to `values`.
void AppendChosenWindows(const IOLib::Topic& topic, std::vector<uint32_t>& values);

// A sketch of `topic` made without the windows whose values `left` (sorted)
// holds: all the values left when they are at most kSketchSize distinct ones,
// so that a topic left with few telling windows keeps every one; else the
// least of each range, as SketchTopic makes it.
CTopicSketch SketchTopicWithout(const IOLib::Topic& topic, const uint32_t* left,
                                std::size_t leftCount);
