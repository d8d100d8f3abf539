// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/textdiff/FailingNew.h"

#include <cstdlib>
#include <new>

namespace {

long g_nFailFrom = -1;  // -1: never
long g_nAllocations = 0;
bool g_bFailed = false;

void* Allocate(std::size_t size) {
    if (g_nFailFrom >= 0 && g_nAllocations++ >= g_nFailFrom) {
        g_bFailed = true;
        throw std::bad_alloc();
    }
    if (void* ptr = std::malloc(size ? size : 1)) {
        return ptr;
    }
    throw std::bad_alloc();
}

}  // namespace

CFailingNew::CFailingNew(long failFrom) {
    g_nAllocations = 0;
    g_bFailed = false;
    g_nFailFrom = failFrom;
}

CFailingNew::~CFailingNew() {
    g_nFailFrom = -1;
}

bool CFailingNew::Failed() const {
    return g_bFailed;
}

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* ptr) noexcept {
    std::free(ptr);
}
void operator delete[](void* ptr) noexcept {
    std::free(ptr);
}
void operator delete(void* ptr, std::size_t) noexcept {
    std::free(ptr);
}
void operator delete[](void* ptr, std::size_t) noexcept {
    std::free(ptr);
}
