// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "xdiff/Allocator.h"
#include "xdiff/MemoryFile.h"
#include "xdiff/xdiff.h"

// One block of a memory file; its bytes follow the header in the same allocation.
struct mmblock_t {
    mmblock_t* next;
    long size;      // bytes used
    long capacity;  // bytes available
    char* Bytes() { return reinterpret_cast<char*>(this + 1); }
};

// Blocks already hanging on the struct are forgotten here, not freed, so a file in use goes
// through xdl_free_mmfile first.
int xdl_init_mmfile(mmfile_t* mmf, long bsize, unsigned long flags) {
    if (!mmf || bsize < 1) {
        return -1;
    }
    mmf->flags = flags;
    mmf->bsize = bsize;
    mmf->head = nullptr;
    mmf->tail = nullptr;
    mmf->fsize = 0;
    return 0;
}

// The room returned is uninitialised but already counted in the sizes, so the caller must fill all
// of it. Blocks never move, so the pointer holds until the file is freed.
void* xdl_mmfile_writeallocate(mmfile_t* mmf, long size) {
    if (!mmf || size < 0) {
        return nullptr;
    }
    mmblock_t* tail = mmf->tail;
    // Only the tail is written to: with 100-byte blocks and 80 used, a request for 30 opens a new
    // block and the last 20 bytes stay unused.
    if (!tail || tail->capacity - tail->size < size) {
        long capacity = size > mmf->bsize ? size : mmf->bsize;
        if (static_cast<unsigned long>(capacity) >
            static_cast<std::size_t>(-1) - sizeof(mmblock_t)) {
            return nullptr;
        }
        // Nothing is linked before this succeeds, so a failure leaves the file as it was.
        auto* block = static_cast<mmblock_t*>(EngineMalloc(sizeof(mmblock_t) + capacity));
        if (!block) {
            return nullptr;
        }
        block->next = nullptr;
        block->size = 0;
        block->capacity = capacity;
        if (tail) {
            tail->next = block;
        } else {
            mmf->head = block;
        }
        mmf->tail = tail = block;
    }
    char* room = tail->Bytes() + tail->size;
    tail->size += size;
    mmf->fsize += size;
    return room;
}

void xdl_free_mmfile(mmfile_t* mmf) {
    if (!mmf) {
        return;
    }
    for (mmblock_t* block = mmf->head; block;) {
        mmblock_t* next = block->next;
        EngineFree(block);
        block = next;
    }
    // flags and bsize stay, so the file can be written again without another init.
    mmf->head = nullptr;
    mmf->tail = nullptr;
    mmf->fsize = 0;
}

bool CMmfileBytes::Take(mmfile_t* mmf) {
    m_pBytes = "";
    m_nSize = 0;
    if (!mmf || !mmf->head) {
        return true;
    }
    // A single block is lent, not copied: the view lasts only as long as the file's blocks.
    if (mmf->head == mmf->tail) {
        m_pBytes = mmf->head->Bytes();
        m_nSize = mmf->head->size;
        return true;
    }
    // Relies on fsize being the sum of the block sizes.
    if (!m_aJoined.Allocate(static_cast<std::size_t>(mmf->fsize))) {
        return false;
    }
    char* out = m_aJoined.Data();
    for (mmblock_t* block = mmf->head; block; block = block->next) {
        std::memcpy(out, block->Bytes(), static_cast<std::size_t>(block->size));
        out += block->size;
    }
    m_pBytes = m_aJoined.Data();
    m_nSize = mmf->fsize;
    return true;
}
