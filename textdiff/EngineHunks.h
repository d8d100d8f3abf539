// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the diffs of this library only (the engine is private to it): how bytes
// are written into records, memory files that free themselves, and one run of
// the engine that hands each change to a function.

#include <exception>
#include <new>
#include <string_view>

#include "xdiff/xdiff.h"

// Block size of the memory files; each file is written in one piece anyway.
inline constexpr long kMemoryFileBlockSize = 8192;

// A line feed ends every record, so inside a record it is written as a zero
// byte, which takes the zero byte's place.
inline constexpr unsigned char kRecordEnd = '\n';
inline constexpr unsigned char kEncodedLineFeed = 0x00;
inline unsigned char EncodeRecordByte(unsigned char c) {
    return c == kRecordEnd ? kEncodedLineFeed : c;
}

// Releases a memory file when leaving its scope.
class CMemoryFileGuard {
public:
    explicit CMemoryFileGuard(mmfile_t& file) : m_pFile(&file) {}
    CMemoryFileGuard(const CMemoryFileGuard&) = delete;
    CMemoryFileGuard& operator=(const CMemoryFileGuard&) = delete;
    ~CMemoryFileGuard() { xdl_free_mmfile(m_pFile); }

private:
    mmfile_t* m_pFile;
};

namespace EngineHunksDetail {

// Hands the engine's changes to a function, and keeps what it throws, which
// must not unwind through the engine.
template <class OnHunk>
struct CHunks {
    OnHunk* onHunk;
    std::exception_ptr failure;

    static int Take(long oldStart, long oldCount, long newStart, long newCount, void* data) {
        auto* hunks = static_cast<CHunks*>(data);
        try {
            (*hunks->onHunk)(oldStart, oldCount, newStart, newCount);
        } catch (...) {
            hunks->failure = std::current_exception();
            return -1;
        }
        return 0;
    }

    // The engine's result: what the function threw comes through; the
    // engine's own failure, with a valid configuration and a function that
    // never fails, is memory running out.
    void Check(int result) const {
        if (result < 0) {
            if (failure) {
                std::rethrow_exception(failure);
            }
            throw std::bad_alloc();
        }
    }
};

}  // namespace EngineHunksDetail

// Runs the engine's minimal diff of two memory files and calls
// `onHunk(oldStart, oldCount, newStart, newCount)` for each change, in record
// numbers and in order. What `onHunk` throws stops the diff and comes through
// (it never unwinds through the engine); the engine's own failure is memory
// running out, thrown as std::bad_alloc.
template <class OnHunk>
void DiffMemoryFiles(mmfile_t& oldFile, mmfile_t& newFile, OnHunk& onHunk) {
    EngineHunksDetail::CHunks<OnHunk> hunks{&onHunk, nullptr};
    xpparam_t parameters = {XDF_NEED_MINIMAL};
    xdemitconf_t emitConfig = {0, &EngineHunksDetail::CHunks<OnHunk>::Take};
    xdemitcb_t callback = {&hunks, nullptr};
    hunks.Check(xdl_diff(&oldFile, &newFile, &parameters, &emitConfig, &callback));
}

// The same over two byte strings, each byte a record of its own, straight
// into the engine (no memory files, no encoding). `onBound(changes)` is told
// first how many changes come at most, to make room; it must not throw.
template <class OnHunk, class OnBound>
void DiffByteStrings(std::string_view oldBytes, std::string_view newBytes, OnHunk& onHunk,
                     OnBound& onBound) {
    struct CSink : EngineHunksDetail::CHunks<OnHunk> {
        OnBound* onBound;
        static void Bound(long changes, void* data) {
            (*static_cast<CSink*>(data)->onBound)(changes);
        }
    };
    CSink sink{{&onHunk, nullptr}, &onBound};
    xdemitconf_t emitConfig = {0, &CSink::Take, &CSink::Bound};
    xdemitcb_t callback = {&sink, nullptr};
    sink.Check(xdl_diff_bytes(oldBytes.data(), static_cast<long>(oldBytes.size()), newBytes.data(),
                              static_cast<long>(newBytes.size()), &emitConfig, &callback));
}
