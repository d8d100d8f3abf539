// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the engine on two byte strings with the standard allocator.

#include <cstdlib>
#include <cstring>
#include <string>

#include "xdiff/xdiff.h"

inline void InstallStandardAllocator() {
    static const memallocator_t allocator = {
        nullptr, [](void*, std::size_t size) { return std::malloc(size); },
        [](void*, void* ptr) { std::free(ptr); },
        [](void*, void* ptr, std::size_t size) { return std::realloc(ptr, size); }};
    xdl_set_allocator(&allocator);
}

inline int AppendOutput(void* priv, mmbuffer_t* buffers, int count) {
    for (int i = 0; i < count; ++i) {
        static_cast<std::string*>(priv)->append(buffers[i].ptr,
                                                static_cast<std::size_t>(buffers[i].size));
    }
    return 0;
}

// Fills a memory file with `bytes` in pieces of `piece` bytes (all at once for 0).
inline bool FillMemoryFile(mmfile_t& file, const std::string& bytes, long blockSize,
                           unsigned long flags, std::size_t piece = 0) {
    if (xdl_init_mmfile(&file, blockSize, flags) < 0) {
        return false;
    }
    std::size_t step = piece ? piece : bytes.size();
    std::size_t done = 0;
    do {
        std::size_t size = std::min(step, bytes.size() - done);
        void* room = xdl_mmfile_writeallocate(&file, static_cast<long>(size));
        if (!room) {
            return false;
        }
        std::memcpy(room, bytes.data() + done, size);
        done += size;
    } while (done < bytes.size());
    return true;
}

struct DiffRun {
    int result;
    std::string output;
};

inline DiffRun RunDiff(const std::string& oldBytes, const std::string& newBytes, long ctxlen = 0,
                       std::size_t piece = 0) {
    mmfile_t oldFile = {};
    mmfile_t newFile = {};
    DiffRun run = {-2, {}};
    if (FillMemoryFile(oldFile, oldBytes, 8192, XDL_MMF_ATOMIC, piece) &&
        FillMemoryFile(newFile, newBytes, 8192, XDL_MMF_ATOMIC, piece)) {
        xpparam_t parameters = {XDF_NEED_MINIMAL};
        xdemitconf_t config = {ctxlen};
        xdemitcb_t callback = {&run.output, AppendOutput};
        run.result = xdl_diff(&oldFile, &newFile, &parameters, &config, &callback);
    }
    xdl_free_mmfile(&oldFile);
    xdl_free_mmfile(&newFile);
    return run;
}
