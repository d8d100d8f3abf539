#pragma once

#include <vector>

#include "textdiff/Region.h"

// An element present in both files whose compared fields differ: the old file's
// element and one merged text (region list) per compared field.
template <class E, int N>
class CElementDiff {
public:
    CElementDiff() : m_regions(N) {}
    CElementDiff(const CElementDiff&) = default;
    CElementDiff(CElementDiff&&) noexcept = default;
    CElementDiff& operator=(const CElementDiff&) = default;
    CElementDiff& operator=(CElementDiff&&) noexcept = default;
    virtual ~CElementDiff() = default;

    E GetElement() const { return m_element; }

    E m_element{};
    std::vector<CRegions> m_regions;  // N entries, in field order
};
