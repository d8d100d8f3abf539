// SPDX-License-Identifier: GPL-3.0-or-later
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
// each key the first of its children that still waits for a partner, so that
// the children of a repeated key pair in their order. One flat table with open
// addressing (linear probing) instead of a set and a map of nodes: a folder of
// millions of children is paired with one probe of one table per child.
//
// A slot is 8 bytes: the index of the last child of its key (plus one; 0
// marks a free slot) and the key's hash bits above those that pick the slot,
// whose lowest bit says whether the key still waits. The key itself is read
// from the child, which the caller reads anyway when it pairs the child. The
// children of a repeated key are linked in a ring in file order, 4 bytes per
// child, made only once a key repeats; the last one's link leads to the
// first that still waits. The slots and the chain are zeroed pages from `calloc`, so a
// table of few keys touches little of a large allocation.
template <class Child, class KeyOf>
class CKeyTable {
public:
    // Files every child of `children` under its key; every key waits, with
    // its first child.
    CKeyTable(IOLib::Array<Child>& children, KeyOf keyOf) : m_children(children), m_keyOf(keyOf) {
        // Room for every child at most three quarters full.
        std::size_t capacity = 8;
        while (capacity * 3 < std::size_t{children.count} * 4) {
            capacity *= 2;
        }
        m_slots.reset(Allocate<Slot>(capacity));
        m_nMask = capacity - 1;
        // A repeated key's children form a ring in file order, its slot
        // holding the last, whose link leads to the first waiting one.
        for (uint32_t i = 0; i < children.count; ++i) {
            const std::string_view key = m_keyOf(*children.GetAt(i));
            const uint64_t hash = m_hash(key);
            Slot& slot = m_slots[Locate(key, hash)];
            if (slot.index == 0) {
                slot.tag = Tag(hash) | kWaiting;
            } else {
                if (!m_next) {
                    m_next.reset(Allocate<uint32_t>(children.count));
                }
                const uint32_t last = slot.index - 1;
                m_next[i] = m_next[last] != 0 ? m_next[last] : slot.index;
                m_next[last] = i + 1;
            }
            slot.index = i + 1;
        }
    }

    // The first old child of `key` that has no partner yet, which now has one;
    // null when no old child has the key or every one has its partner.
    Child* TakeWaiting(std::string_view key) {
        Slot& slot = m_slots[Locate(key, m_hash(key))];
        if (slot.index == 0 || !(slot.tag & kWaiting)) {
            return nullptr;
        }
        const uint32_t last = slot.index - 1;
        const uint32_t first = FirstWaiting(slot);
        if (first == last) {
            slot.tag &= ~kWaiting;
        } else {
            m_next[last] = m_next[first];  // the ring closes behind it
        }
        return m_children.GetAt(first);
    }

    // Whether the old child at `index` has no partner: it is its key's first
    // waiting child or comes after it.
    bool IsUnpaired(uint32_t index) const {
        const std::string_view key = m_keyOf(*m_children.GetAt(index));
        const Slot& slot = m_slots[Locate(key, m_hash(key))];
        return (slot.tag & kWaiting) && index >= FirstWaiting(slot);
    }

private:
    struct Slot {
        uint32_t index;  // the index of its key's last child plus one; 0 when free
        uint32_t tag;    // the key's hash bits, and kWaiting
    };
    static constexpr uint32_t kWaiting = 1;

    struct Free {
        void operator()(void* block) const { std::free(block); }
    };
    template <class T>
    static T* Allocate(std::size_t count) {
        void* block = std::calloc(count, sizeof(T));
        if (!block) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(block);
    }

    // The first child of a slot's key that still waits.
    uint32_t FirstWaiting(const Slot& slot) const {
        const uint32_t last = slot.index - 1;
        return m_next && m_next[last] != 0 ? m_next[last] - 1 : last;
    }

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
    std::unique_ptr<Slot[], Free> m_slots;
    std::unique_ptr<uint32_t[], Free> m_next;  // per child: the next in its ring, plus one
    std::size_t m_nMask = 0;
    CKeyHash m_hash;
};
