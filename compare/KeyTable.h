#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include "compare/KeyHash.h"
#include "iolib/Array.h"

// The old children of one folder by key, while the matching pairs them: for
// each key the last child that has it and whether the key still waits for a
// partner. One flat table with open addressing (linear probing) instead of a
// set and a map of nodes: a folder of millions of children is paired with one
// probe of one table per child.
//
// A slot is 8 bytes: the index of the child (plus one; 0 marks a free slot)
// and the key's hash bits above those that pick the slot, whose lowest bit
// says whether the key waits. The key itself is read from the child, which the
// caller reads anyway when it pairs the child. The slots are zeroed pages from
// `calloc`, so a table of few keys touches little of a large allocation.
template <class Child, class KeyOf>
class CKeyTable {
public:
    // Files every child of `children` under its key, a later child of the same
    // key replacing an earlier one; every key waits.
    CKeyTable(IOLib::Array<Child>& children, KeyOf keyOf) : m_children(children), m_keyOf(keyOf) {
        // Room for every child at most three quarters full.
        std::size_t capacity = 8;
        while (capacity * 3 < std::size_t{children.count} * 4) {
            capacity *= 2;
        }
        m_slots.reset(static_cast<Slot*>(std::calloc(capacity, sizeof(Slot))));
        if (!m_slots) {
            throw std::bad_alloc();
        }
        m_nMask = capacity - 1;
        for (uint32_t i = 0; i < children.count; ++i) {
            const std::string_view key = m_keyOf(*children.GetAt(i));
            const uint64_t hash = m_hash(key);
            Slot& slot = m_slots[Locate(key, hash)];
            if (slot.index == 0) {
                slot.tag = Tag(hash) | kWaiting;
                ++m_nSize;
            }
            slot.index = i + 1;
        }
    }

    // The last old child of `key` when the key still waits, which then stops
    // waiting; null when no old child has the key or it has its partner.
    Child* TakeWaiting(std::string_view key) {
        Slot& slot = m_slots[Locate(key, m_hash(key))];
        if (slot.index == 0 || !(slot.tag & kWaiting)) {
            return nullptr;
        }
        slot.tag &= ~kWaiting;
        return m_children.GetAt(slot.index - 1);
    }

    // Whether the old child at `index` has no partner: its key found none, or
    // a later child of the same key took it.
    bool IsUnpaired(uint32_t index) const {
        const std::string_view key = m_keyOf(*m_children.GetAt(index));
        const Slot& slot = m_slots[Locate(key, m_hash(key))];
        return slot.index != index + 1 || (slot.tag & kWaiting);
    }

    // The number of distinct keys.
    std::size_t GetSize() const { return m_nSize; }

private:
    struct Slot {
        uint32_t index;  // the child's index plus one; 0 when free
        uint32_t tag;    // the key's hash bits, and kWaiting
    };
    static constexpr uint32_t kWaiting = 1;

    struct FreeSlots {
        void operator()(Slot* slots) const { std::free(slots); }
    };

    static uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash >> 32) & ~kWaiting; }

    // The slot that holds `key`, or the free slot where it would go; the table
    // is never full, so the probe ends.
    std::size_t Locate(std::string_view key, uint64_t hash) const {
        const uint32_t tag = Tag(hash);
        std::size_t slot = hash & m_nMask;
        while (m_slots[slot].index != 0) {
            if ((m_slots[slot].tag & ~kWaiting) == tag &&
                m_keyOf(*m_children.GetAt(m_slots[slot].index - 1)) == key) {
                break;
            }
            slot = (slot + 1) & m_nMask;
        }
        return slot;
    }

    IOLib::Array<Child>& m_children;
    KeyOf m_keyOf;
    std::unique_ptr<Slot[], FreeSlots> m_slots;
    std::size_t m_nMask = 0;
    std::size_t m_nSize = 0;
    CKeyHash m_hash;
};
