// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A text made from another one (its source), with the map back: which of its
// bytes begin a unit, and where each unit begins in the source. A unit is the
// smallest piece of the made text whose source is known: a byte kept or
// changed one for one, or everything put in place of a stretch of source
// bytes (a run of blanks made one blank, a "\r\n" made "\n", a rule's
// replacement). Source bytes that give nothing (a dropped soft hyphen, blanks
// at a line's end) belong to the unit after them, or to the last unit at the
// text's end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where no unit begins.
inline constexpr std::uint32_t kNoCut = UINT32_MAX;

struct CMappedText {
    std::string text;
    // With the map: text.size() + 1 entries. cuts[p] is where in the source
    // the unit that begins at byte p begins, kNoCut inside a unit; cuts[0] is
    // 0 when the text has bytes, and the last entry is the source's size.
    // Non-decreasing where set. Empty when the map was not asked for.
    std::vector<std::uint32_t> cuts;
};

// Writes a made text from its source front to back.
class CMapWriter {
public:
    // `withCuts` asks for the map too; without it only the text is written.
    CMapWriter(CMappedText& out, std::size_t sourceSize, bool withCuts);

    // The next `bytes.size()` source bytes, each kept as it is, a unit each.
    void Keep(std::string_view bytes);
    // One unit: `bytes` in place of the next `consumed` source bytes.
    void Put(std::string_view bytes, std::uint32_t consumed);
    void Put(char byte, std::uint32_t consumed) { Put(std::string_view(&byte, 1), consumed); }
    // The next `consumed` source bytes give nothing.
    void Drop(std::uint32_t consumed) { m_nAt += consumed; }
    // Ends the text: every source byte must have been written.
    void Finish();

private:
    CMappedText& m_out;
    bool m_bCuts;
    std::uint32_t m_nAt = 0;         // source bytes written
    std::uint32_t m_nUnitStart = 0;  // where the next unit begins in the source
    std::uint32_t m_nSourceSize;
};

// The map of a text made in two steps: `outer` maps the final text to the
// middle one, `inner` the middle one to the source. A byte begins a unit when
// it does so in both steps.
std::vector<std::uint32_t> ComposeCuts(const std::vector<std::uint32_t>& inner,
                                       const std::vector<std::uint32_t>& outer);
