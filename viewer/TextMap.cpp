// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/TextMap.h"

#include <string>

#include "viewer/HelpText.h"

CTextMap::CTextMap(std::string_view oldText, std::string_view newText) : m_texts{oldText, newText} {
    for (const int side : {TEXT_OLD, TEXT_NEW}) {
        m_starts[side].assign(m_texts[side].size(), -1);
        m_ends[side].assign(m_texts[side].size(), -1);
    }
}

CTextMap CTextMap::OfMerged(const CEditScript& script, const std::vector<int>& positions) {
    CTextMap map(script.OldText(), script.NewText());
    std::size_t merged = 0;
    for (const CEditRun& run : script.Runs()) {
        for (std::uint32_t k = 0; k < run.length; ++k, ++merged) {
            const int start = positions[merged];
            const int end = positions[merged + 1];
            if (run.kind != EditKind::Insertion) {
                map.Place(TEXT_OLD, run.oldStart + k, start, end);
            }
            if (run.kind != EditKind::Deletion) {
                map.Place(TEXT_NEW, run.newStart + k, start, end);
            }
        }
    }
    return map;
}

CTextMap CTextMap::OfPlain(std::string_view text, const std::vector<int>& positions) {
    CTextMap map(std::string_view(), text);
    for (std::uint32_t byte = 0; byte + 1 < positions.size(); ++byte) {
        map.Place(TEXT_NEW, byte, positions[byte], positions[byte + 1]);
    }
    return map;
}

CTextMap CTextMap::OfText(const CEditScript& script, TextSide side,
                          const std::vector<int>& positions) {
    CTextMap map(script.OldText(), script.NewText());
    for (std::uint32_t byte = 0; byte + 1 < positions.size(); ++byte) {
        map.Place(side, byte, positions[byte], positions[byte + 1]);
    }
    return map;
}

void CTextMap::Place(TextSide side, std::uint32_t byte, int start, int end) {
    if (byte < m_starts[side].size()) {
        m_starts[side][byte] = start;
        m_ends[side][byte] = end;
    }
}

bool CTextMap::Shows(TextSide side, std::uint32_t byte) const {
    return byte < m_starts[side].size() && m_starts[side][byte] >= 0;
}

std::pair<int, int> CTextMap::RangeOf(TextSide side, std::uint32_t first,
                                      std::uint32_t last) const {
    const std::vector<int>& starts = m_starts[side];
    const std::vector<int>& ends = m_ends[side];
    int start = -1;
    int end = -1;
    for (std::uint32_t byte = first; byte < last && byte < starts.size(); ++byte) {
        if (starts[byte] >= 0) {
            start = start < 0 ? starts[byte] : start;
            end = ends[byte];
        }
    }
    if (start >= 0) {
        return {start, end};
    }
    // Where they would stand: before the next byte shown, else after the last.
    for (std::uint32_t byte = first; byte < starts.size(); ++byte) {
        if (starts[byte] >= 0) {
            return {starts[byte], starts[byte]};
        }
    }
    for (std::uint32_t byte = std::min<std::uint32_t>(first, ends.size()); byte-- > 0;) {
        if (ends[byte] >= 0) {
            return {ends[byte], ends[byte]};
        }
    }
    return {0, 0};
}

std::uint32_t CTextMap::ByteAt(TextSide side, int position) const {
    const std::vector<int>& ends = m_ends[side];
    for (std::uint32_t byte = 0; byte < ends.size(); ++byte) {
        if (m_starts[side][byte] >= 0 && ends[byte] > position) {
            return byte;
        }
    }
    return static_cast<std::uint32_t>(ends.size());
}

QString CTextMap::TextIn(TextSide side, int start, int end) const {
    std::string bytes;
    for (std::uint32_t byte = 0; byte < m_starts[side].size(); ++byte) {
        const int at = m_starts[side][byte];
        if (at >= 0 && at >= start && m_ends[side][byte] <= end && at < end) {
            bytes += m_texts[side][byte];
        }
    }
    return DecodeFieldText(bytes);
}
