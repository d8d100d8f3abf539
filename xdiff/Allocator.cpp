// SPDX-License-Identifier: GPL-3.0-or-later
#include "xdiff/Allocator.h"

#include "xdiff/xdiff.h"

namespace {

// The process-wide allocator; all null while none is installed.
memallocator_t g_allocator = {nullptr, nullptr, nullptr, nullptr};

bool IsInstalled() {
    return g_allocator.malloc && g_allocator.free && g_allocator.realloc;
}

}  // namespace

int xdl_set_allocator(memallocator_t const* allocator) {
    if (allocator) {
        g_allocator = *allocator;
    } else {
        g_allocator = {nullptr, nullptr, nullptr, nullptr};
    }
    return 0;
}

void* EngineMalloc(std::size_t size) {
    return IsInstalled() ? g_allocator.malloc(g_allocator.priv, size) : nullptr;
}

void EngineFree(void* ptr) {
    // Memory can only exist if it came from an installed allocator.
    if (ptr && g_allocator.free) {
        g_allocator.free(g_allocator.priv, ptr);
    }
}

void* EngineRealloc(void* ptr, std::size_t size) {
    return IsInstalled() ? g_allocator.realloc(g_allocator.priv, ptr, size) : nullptr;
}
