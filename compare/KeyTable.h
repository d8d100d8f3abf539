#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "compare/KeyHash.h"

// The old children of one folder by key, while the matching pairs them: for
// each key the last child that has it and whether the key still waits for a
// partner. One flat table with open addressing (linear probing) instead of a
// set and a map of nodes: a folder of millions of children is paired with one
// probe of one table per child. The keys are views into the help file.
template <class Child>
class CKeyTable {
public:
    struct Entry {
        std::string_view key;
        Child* last = nullptr;  // the last old child of the key
        bool pending = false;   // the key has found no partner yet
        bool used = false;
    };

    // Room for `count` keys at most three quarters full.
    explicit CKeyTable(std::size_t count) {
        std::size_t capacity = 8;
        while (capacity * 3 < count * 4) {
            capacity *= 2;
        }
        m_entries.resize(capacity);
        m_nMask = capacity - 1;
    }

    // The entry of `key`, made (unused until the caller fills it) when missing.
    Entry& FindOrAdd(std::string_view key) {
        Entry& entry = m_entries[Slot(key)];
        if (!entry.used) {
            entry.used = true;
            entry.key = key;
            ++m_nSize;
        }
        return entry;
    }
    // The entry of `key`, or null.
    Entry* Find(std::string_view key) {
        Entry& entry = m_entries[Slot(key)];
        return entry.used ? &entry : nullptr;
    }
    std::size_t GetSize() const { return m_nSize; }

private:
    // The slot that holds `key`, or the free slot where it would go; the table
    // is never full, so the probe ends.
    std::size_t Slot(std::string_view key) const {
        std::size_t slot = m_hash(key) & m_nMask;
        while (m_entries[slot].used && m_entries[slot].key != key) {
            slot = (slot + 1) & m_nMask;
        }
        return slot;
    }

    std::vector<Entry> m_entries;
    std::size_t m_nMask = 0;
    std::size_t m_nSize = 0;
    CKeyHash m_hash;
};
