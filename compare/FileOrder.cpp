// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/FileOrder.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <stdexcept>

using IOLib::HelpFolder;
using IOLib::Topic;

CFileOrder::CFileOrder(const HelpFolder& root) {
    struct Open {
        const HelpFolder* folder;
        uint32_t place;
        uint32_t next;
    };
    std::vector<Open> open{{&root, 0, 0}};
    uint64_t topics = 0;
    m_folders.push_back({&root, 0, kNoHolder});
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next < top.folder->subfolders.count) {
            const HelpFolder* child = top.folder->subfolders.GetAt(top.next++);
            const auto place = static_cast<uint32_t>(m_folders.size());
            m_folders.push_back({child, 0, top.place});
            open.push_back({child, place, 0});
            continue;
        }
        m_folders[top.place].firstTopic = topics;
        if (top.folder->topics.count > 0) {
            m_topicArrays.push_back(
                {top.folder->topics.GetAt(0), top.folder->topics.count, topics, top.folder});
        }
        topics += top.folder->topics.count;
        open.pop_back();
    }
    m_byAddress.Make(m_folders.size());
    m_byAddress.Fill([&](uint32_t place) -> const void* { return m_folders[place].folder; });
    std::sort(m_topicArrays.begin(), m_topicArrays.end(),
              [](const TopicArray& a, const TopicArray& b) {
                  return std::less<const Topic*>()(a.first, b.first);
              });
}

uint32_t CFileOrder::IndexOf(const HelpFolder* folder) const {
    const uint32_t place =
        m_byAddress.Find(folder, [&](uint32_t p) -> const void* { return m_folders[p].folder; });
    if (place == CRecordIndex::kNone) {
        throw std::out_of_range("a folder of another file");
    }
    return place;
}

void SortByHighHalf(std::vector<uint64_t>& keys) {
    constexpr int kBits = 11;
    constexpr std::size_t kDigits = std::size_t(1) << kBits;
    std::vector<uint64_t> buffer(keys.size());
    std::size_t starts[kDigits + 1];
    uint64_t* from = keys.data();
    uint64_t* to = buffer.data();
    const std::size_t n = keys.size();
    for (int shift = 32; shift < 64; shift += kBits) {
        std::fill(std::begin(starts), std::end(starts), 0);
        for (std::size_t i = 0; i < n; ++i) {
            ++starts[((from[i] >> shift) & (kDigits - 1)) + 1];
        }
        if (n == 0 || starts[((from[0] >> shift) & (kDigits - 1)) + 1] == n) {
            continue;
        }
        for (std::size_t d = 0; d < kDigits; ++d) {
            starts[d + 1] += starts[d];
        }
        for (std::size_t i = 0; i < n; ++i) {
            to[starts[(from[i] >> shift) & (kDigits - 1)]++] = from[i];
        }
        std::swap(from, to);
    }
    if (from != keys.data()) {
        keys.swap(buffer);
    }
}
