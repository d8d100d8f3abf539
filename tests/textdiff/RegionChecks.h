// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks that a list of regions is a sound merged text of two given texts.
// Shared by the unit tests and the fuzz target.

#include <string>

#include "textdiff/Region.h"

// Returns an empty string when the regions are sound, else what is wrong:
// the copy and deletion regions must give the old text and the copy and
// insertion regions the new text, positions must follow the old text, no
// region may be empty or share its kind with a neighbour, an insertion is
// never followed by a deletion (a replacement reads deletion, insertion), and
// equal texts give at most one copy region.
inline std::string CheckRegions(const std::string& oldText, const std::string& newText,
                                const CRegions& regions) {
    std::string oldBack;
    std::string newBack;
    int previousKind = -1;
    for (const CRegion& r : regions.m_aRegions) {
        if (r.m_strText.empty()) {
            return "empty region";
        }
        if (r.m_nLength != static_cast<int>(r.m_strText.size())) {
            return "length does not match text";
        }
        if (r.m_nKind == previousKind) {
            return "two neighbours of one kind";
        }
        if (previousKind == REGION_INSERTION && r.m_nKind == REGION_DELETION) {
            return "insertion before deletion";
        }
        if (r.m_nPosition != static_cast<int>(oldBack.size())) {
            return "position does not follow the old text";
        }
        switch (r.m_nKind) {
            case REGION_COPY:
                oldBack += r.m_strText;
                newBack += r.m_strText;
                break;
            case REGION_DELETION:
                oldBack += r.m_strText;
                break;
            case REGION_INSERTION:
                newBack += r.m_strText;
                break;
            default:
                return "unknown kind";
        }
        previousKind = r.m_nKind;
    }
    if (oldBack != oldText) {
        return "old text not given back";
    }
    if (newBack != newText) {
        return "new text not given back";
    }
    const bool unchanged =
        regions.m_aRegions.empty() ||
        (regions.m_aRegions.size() == 1 && regions.m_aRegions[0].m_nKind == REGION_COPY);
    if (unchanged != (oldText == newText)) {
        return "equality not shown by the regions";
    }
    return {};
}

// Deleted plus inserted characters.
inline long EditDistance(const CRegions& regions) {
    long distance = 0;
    for (const CRegion& r : regions.m_aRegions) {
        if (r.m_nKind != REGION_COPY) {
            distance += r.m_nLength;
        }
    }
    return distance;
}
