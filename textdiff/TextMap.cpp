// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/TextMap.h"

CMapWriter::CMapWriter(CMappedText& out, std::size_t sourceSize, bool withCuts)
    : m_out(out), m_bCuts(withCuts), m_nSourceSize(static_cast<std::uint32_t>(sourceSize)) {
    m_out.text.clear();
    m_out.cuts.clear();
    m_out.text.reserve(sourceSize);
    if (m_bCuts) {
        m_out.cuts.reserve(sourceSize + 1);
    }
}

void CMapWriter::Keep(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    m_out.text += bytes;
    if (m_bCuts) {
        // The first kept byte also carries the dropped bytes before it.
        m_out.cuts.push_back(m_nUnitStart);
        for (std::uint32_t k = 1; k < bytes.size(); ++k) {
            m_out.cuts.push_back(m_nAt + k);
        }
    }
    m_nAt += static_cast<std::uint32_t>(bytes.size());
    m_nUnitStart = m_nAt;
}

void CMapWriter::Put(std::string_view bytes, std::uint32_t consumed) {
    m_nAt += consumed;
    if (bytes.empty()) {
        return;  // as dropped: the source bytes go with the next unit
    }
    m_out.text += bytes;
    if (m_bCuts) {
        m_out.cuts.push_back(m_nUnitStart);
        m_out.cuts.insert(m_out.cuts.end(), bytes.size() - 1, kNoCut);
    }
    m_nUnitStart = m_nAt;
}

void CMapWriter::Finish() {
    if (m_bCuts) {
        m_out.cuts.push_back(m_nSourceSize);
    }
}

std::vector<std::uint32_t> ComposeCuts(const std::vector<std::uint32_t>& inner,
                                       const std::vector<std::uint32_t>& outer) {
    std::vector<std::uint32_t> cuts(outer.size());
    for (std::size_t p = 0; p < outer.size(); ++p) {
        const std::uint32_t middle = outer[p];
        cuts[p] = middle == kNoCut ? kNoCut : inner[middle];
    }
    // The ends of the final text are the ends of the source, whatever the
    // middle text held there.
    if (cuts.size() > 1) {
        cuts.front() = 0;
    }
    cuts.back() = inner.back();
    return cuts;
}
