// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include "compare/RecordIndex.h"
#include "iolib/HelpFolder.h"
#include "iolib/Topic.h"

// Positions of folders and topics in the order of the file's records (a
// folder, then its subfolders with everything below them, then its topics),
// and the folder that holds each, found from the tree itself rather than from
// the items' parent links, which a tree made in code may lack.
class CFileOrder {
public:
    explicit CFileOrder(const IOLib::HelpFolder& root);

    uint64_t Of(const IOLib::HelpFolder* folder) const { return IndexOf(folder); }
    uint64_t Of(const IOLib::Topic* topic) const {
        const IOLib::HelpFolder* holder = Holder(topic);
        return FirstTopicOf(holder) + uint64_t(topic - holder->topics.GetAt(0));
    }
    // The same, quicker for runs of topics of one folder, as lists of topics
    // come: `hint` keeps the topic array of the previous call.
    uint64_t Of(const IOLib::Topic* topic, std::size_t& hint) const {
        if (hint >= m_topicArrays.size() || !Holds(m_topicArrays[hint], topic)) {
            hint = std::size_t(ArrayOf(topic) - m_topicArrays.begin());
        }
        const TopicArray& array = m_topicArrays[hint];
        return array.firstTopic + uint64_t(topic - array.first);
    }
    uint64_t Of(const IOLib::HelpFolder* folder, std::size_t&) const { return Of(folder); }
    // The position of the first topic of a folder, and the folder that the
    // topic array of the last Of(topic, hint) belongs to.
    uint64_t FirstTopicOf(const IOLib::HelpFolder* folder) const {
        return m_folders[IndexOf(folder)].firstTopic;
    }
    const IOLib::HelpFolder* HolderAt(std::size_t hint) const { return m_topicArrays[hint].folder; }

    // The folder that holds a topic or a folder of this file (null for the root).
    const IOLib::HelpFolder* Holder(const IOLib::Topic* topic) const {
        return ArrayOf(topic)->folder;
    }
    const IOLib::HelpFolder* Holder(const IOLib::HelpFolder* folder) const {
        const uint32_t up = m_folders[IndexOf(folder)].holder;
        return up == kNoHolder ? nullptr : m_folders[up].folder;
    }

private:
    static constexpr uint32_t kNoHolder = UINT32_MAX;

    // A folder, at its place in the order of the file: a flat list found
    // through a table of its numbers, rather than a map of a node each.
    struct Place {
        const IOLib::HelpFolder* folder;
        uint64_t firstTopic;
        uint32_t holder;  // the holder's place, or kNoHolder for the root
    };
    struct TopicArray {
        const IOLib::Topic* first;
        uint32_t count;
        uint64_t firstTopic;
        const IOLib::HelpFolder* folder;
    };

    // The place of a folder of this file; throws std::out_of_range for any
    // other folder.
    uint32_t IndexOf(const IOLib::HelpFolder* folder) const;

    std::vector<TopicArray>::const_iterator ArrayOf(const IOLib::Topic* topic) const {
        auto after = std::upper_bound(m_topicArrays.begin(), m_topicArrays.end(), topic,
                                      [](const IOLib::Topic* t, const TopicArray& a) {
                                          return std::less<const IOLib::Topic*>()(t, a.first);
                                      });
        return std::prev(after);
    }
    static bool Holds(const TopicArray& array, const IOLib::Topic* topic) {
        const std::less<const IOLib::Topic*> before;
        return !before(topic, array.first) && before(topic, array.first + array.count);
    }

    std::vector<Place> m_folders;           // in the file's order
    CRecordIndex m_byAddress;               // of m_folders
    std::vector<TopicArray> m_topicArrays;  // by address
};

// Sorts keys by their high half, keeping the order of keys with an equal one.
// A digit that all keys share costs no pass, so small numbers sort quickly.
void SortByHighHalf(std::vector<uint64_t>& keys);

// Items as gathered, put in file order (no file holds 2^32 items of a kind).
template <class Item>
void InFileOrder(std::vector<Item*>& items, const CFileOrder& order) {
    std::vector<uint64_t> keyed;
    keyed.reserve(items.size());
    bool sorted = true;
    std::size_t hint = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        keyed.push_back((order.Of(items[i], hint) << 32) | i);
        sorted = sorted && (i == 0 || keyed[i] > keyed[i - 1]);
    }
    if (sorted) {
        return;
    }
    SortByHighHalf(keyed);
    std::vector<Item*> ordered;
    ordered.reserve(items.size());
    for (uint64_t key : keyed) {
        ordered.push_back(items[uint32_t(key)]);
    }
    items.swap(ordered);
}
