// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An allocator for the engine that counts live blocks and can be told to fail
// from a given allocation on.

#include <cstdlib>

#include "xdiff/xdiff.h"

class CCountingAllocator {
public:
    // Allocations number 0, 1, ...; from `failFrom` on, each one fails (-1: never).
    void Install(long failFrom = -1) {
        m_nFailFrom = failFrom;
        m_nAllocations = 0;
        m_nLive = 0;
        const memallocator_t allocator = {this, Malloc, Free, Realloc};
        xdl_set_allocator(&allocator);
    }
    long Allocations() const { return m_nAllocations; }
    long Live() const { return m_nLive; }
    bool Failed() const { return m_nFailFrom >= 0 && m_nAllocations > m_nFailFrom; }

private:
    bool NextFails() { return m_nFailFrom >= 0 && m_nAllocations++ >= m_nFailFrom; }

    static void* Malloc(void* priv, std::size_t size) {
        auto* self = static_cast<CCountingAllocator*>(priv);
        if (self->m_nFailFrom < 0) {
            ++self->m_nAllocations;
        } else if (self->NextFails()) {
            return nullptr;
        }
        void* ptr = std::malloc(size);
        self->m_nLive += ptr != nullptr;
        return ptr;
    }
    static void Free(void* priv, void* ptr) {
        auto* self = static_cast<CCountingAllocator*>(priv);
        self->m_nLive -= ptr != nullptr;
        std::free(ptr);
    }
    static void* Realloc(void* priv, void* ptr, std::size_t size) {
        auto* self = static_cast<CCountingAllocator*>(priv);
        if (self->m_nFailFrom < 0) {
            ++self->m_nAllocations;
        } else if (self->NextFails()) {
            return nullptr;
        }
        void* grown = std::realloc(ptr, size);
        self->m_nLive += grown != nullptr && ptr == nullptr;
        return grown;
    }

    long m_nFailFrom = -1;
    long m_nAllocations = 0;
    long m_nLive = 0;
};
