// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_set>

#include "compare/KeyHash.h"

// A set of keys, used by the matching for the keys of one folder's children
// that have not been paired yet. It holds views: the bytes stay with the help
// file, which outlives every set made while comparing it. Its hash is keyed
// (compare/KeyHash.h), so crafted names cannot crowd into one bucket.
class CStringSet {
public:
    CStringSet() = default;
    CStringSet(const CStringSet&) = default;
    CStringSet& operator=(const CStringSet&) = default;
    virtual ~CStringSet() = default;

    void Reserve(std::size_t count) { m_keys.reserve(count); }
    void Add(std::string_view key) { m_keys.insert(key); }
    void Remove(std::string_view key) { m_keys.erase(key); }
    bool Contains(std::string_view key) const { return m_keys.find(key) != m_keys.end(); }
    bool IsEmpty() const { return m_keys.empty(); }
    std::size_t GetCount() const { return m_keys.size(); }

private:
    std::unordered_set<std::string_view, CKeyHash> m_keys;
};
