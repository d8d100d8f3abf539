// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Which record of a list holds an item, by the item's address: a flat table
// with open addressing (linear probing) of record numbers, 4 bytes a slot and
// at most three quarters full, the address itself read from the record
// (`keyOf(record)`, passed to every call), so that a slot holds no copy of it.
class CRecordIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Files records [0, count) of a list in which no item is held twice,
    // replacing what was filed: a free slot for each, no item compared. The
    // table is made first, so that the filing may run on another thread.
    void Make(std::size_t count) {
        Resize(SizeFor(count));
        m_nCount = count;
    }
    template <class KeyOf>
    void Fill(KeyOf keyOf) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t r = 0; r < m_nCount; ++r) {
            // The slots are read all over the table: the home of a record a
            // few ahead is fetched while this one is filed.
            if (r + kAhead < m_nCount) {
                __builtin_prefetch(&m_slots[Home(keyOf(uint32_t(r + kAhead)))], 1);
            }
            std::size_t slot = Home(keyOf(uint32_t(r)));
            while (m_slots[slot] != kNone) {
                slot = (slot + 1) & mask;
            }
            m_slots[slot] = uint32_t(r);
        }
    }

    // Files record `record` too, unless its item is filed already.
    template <class KeyOf>
    void Add(uint32_t record, KeyOf keyOf) {
        if (SizeFor(m_nCount + 1) > m_slots.size()) {
            std::vector<uint32_t> filed;
            filed.swap(m_slots);
            Resize(SizeFor(m_nCount + 1));
            for (const uint32_t r : filed) {
                if (r != kNone) {
                    m_slots[Locate(keyOf(r), keyOf)] = r;
                }
            }
        }
        const std::size_t slot = Locate(keyOf(record), keyOf);
        if (m_slots[slot] == kNone) {
            m_slots[slot] = record;
            ++m_nCount;
        }
    }

    // The record of `item`, or kNone.
    template <class KeyOf>
    uint32_t Find(const void* item, KeyOf keyOf) const {
        return m_nCount == 0 ? kNone : m_slots[Locate(item, keyOf)];
    }

private:
    static constexpr std::size_t kFirstSize = 16;
    // Records filed ahead of their fetched slot: enough to cover a read from
    // memory at a few nanoseconds per record.
    static constexpr std::size_t kAhead = 16;

    // A power of two that holds `count` records at most three quarters full.
    static std::size_t SizeFor(std::size_t count) {
        std::size_t size = kFirstSize;
        while (size * 3 < count * 4) {
            size *= 2;
        }
        return size;
    }

    // The top bits of the address times 2^64 / golden ratio: the homes of
    // addresses a fixed step apart, as those of an array's items are, then
    // lie evenly over the table (Knuth, The Art of Computer Programming,
    // vol. 3, 6.4).
    std::size_t Home(const void* item) const {
        return std::size_t((reinterpret_cast<uintptr_t>(item) * 0x9E3779B97F4A7C15ull) >> m_nShift);
    }

    // The slot of `item`, or the free one where it would go.
    template <class KeyOf>
    std::size_t Locate(const void* item, KeyOf keyOf) const {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = Home(item);
        while (m_slots[slot] != kNone && keyOf(m_slots[slot]) != item) {
            slot = (slot + 1) & mask;
        }
        return slot;
    }

    void Resize(std::size_t size) {
        m_slots.assign(size, kNone);
        m_nShift = 64;
        for (std::size_t s = size; s > 1; s /= 2) {
            --m_nShift;
        }
    }

    std::vector<uint32_t> m_slots;  // kNone where free
    std::size_t m_nCount = 0;
    int m_nShift = 64;  // 64 - log2 of the slots
};
