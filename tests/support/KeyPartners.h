// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which old child the matching pairs with a new one: the children of a key
// pair in their order, the k-th old one with the k-th new one. Header-only, so
// that the fuzz targets can use it too.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compare/Matching.h"
#include "iolib/Help.h"

namespace keypartners {

inline std::string_view KeyOf(const IOLib::HelpFolder& folder) {
    return folder.name.View();
}
inline std::string_view KeyOf(const IOLib::Topic& topic) {
    return FirstWordOf(topic.title);
}

// The children of one folder by key, each key's in file order, and how many
// of its key come before each child.
template <class Child>
class CByKey {
public:
    explicit CByKey(const IOLib::Array<Child>& children) : m_children(children) {
        for (uint32_t i = 0; i < children.count; ++i) {
            auto& same = m_byKey[KeyOf(*children.GetAt(i))];
            m_ranks.push_back(static_cast<uint32_t>(same.size()));
            same.push_back(children.GetAt(i));
        }
    }

    // How many children of its key come before `child`, one of these children.
    uint32_t Rank(const Child* child) const {
        return m_ranks[static_cast<std::size_t>(child - m_children.GetAt(0))];
    }

    // The child of `key` with `rank` of that key before it, or null.
    const Child* Nth(std::string_view key, uint32_t rank) const {
        const auto found = m_byKey.find(key);
        return found == m_byKey.end() || rank >= found->second.size() ? nullptr
                                                                      : found->second[rank];
    }

    // The child of these children that pairs with `other`, one of `others`.
    const Child* PartnerOf(const CByKey& others, const Child* other) const {
        return Nth(KeyOf(*other), others.Rank(other));
    }

private:
    const IOLib::Array<Child>& m_children;
    std::vector<uint32_t> m_ranks;
    std::unordered_map<std::string_view, std::vector<const Child*>> m_byKey;
};

}  // namespace keypartners
