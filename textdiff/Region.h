// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The kinds of region of a merged text.
enum {
    REGION_COPY = 0,       // old characters that stay
    REGION_DELETION = 1,   // old characters that are deleted
    REGION_INSERTION = 2,  // new characters inserted in front of old character m_nPosition
};

// One run of the merged text.
class CRegion {
public:
    CRegion() = default;
    CRegion(int kind, std::string text, int position)
        : m_nKind(kind),
          m_nPosition(position),
          m_nLength(static_cast<int>(text.size())),
          m_strText(std::move(text)) {}
    CRegion(const CRegion&) = default;
    CRegion(CRegion&&) noexcept = default;
    CRegion& operator=(const CRegion&) = default;
    CRegion& operator=(CRegion&&) noexcept = default;
    virtual ~CRegion() = default;

    std::string GetText() const { return m_strText; }

    int m_nKind = REGION_COPY;
    int m_nPosition = 0;  // 0-based index into the old text
    int m_nLength = 0;    // characters of m_strText
    std::string m_strText;
};

// The regions of one pair of texts, in reading order.
class CRegions {
public:
    CRegions() = default;
    CRegions(const CRegions&) = default;
    CRegions(CRegions&&) noexcept = default;
    CRegions& operator=(const CRegions&) = default;
    CRegions& operator=(CRegions&&) noexcept = default;
    virtual ~CRegions() = default;

    std::vector<CRegion> m_aRegions;
};
