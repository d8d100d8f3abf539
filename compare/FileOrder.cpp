#include "compare/FileOrder.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>

using IOLib::HelpFolder;
using IOLib::Topic;

CFileOrder::CFileOrder(const HelpFolder& root) {
    struct Open {
        const HelpFolder* folder;
        uint32_t next;
    };
    std::vector<Open> open{{&root, 0}};
    uint64_t folders = 0;
    uint64_t topics = 0;
    m_places[&root] = {folders++, 0, nullptr};
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next < top.folder->subfolders.count) {
            const HelpFolder* child = top.folder->subfolders.GetAt(top.next++);
            m_places[child] = {folders++, 0, top.folder};
            open.push_back({child, 0});
            continue;
        }
        m_places[top.folder].firstTopic = topics;
        if (top.folder->topics.count > 0) {
            m_topicArrays.push_back(
                {top.folder->topics.GetAt(0), top.folder->topics.count, topics, top.folder});
        }
        topics += top.folder->topics.count;
        open.pop_back();
    }
    std::sort(m_topicArrays.begin(), m_topicArrays.end(),
              [](const TopicArray& a, const TopicArray& b) {
                  return std::less<const Topic*>()(a.first, b.first);
              });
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
