// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/RecordDiff.h"

#include <algorithm>
#include <exception>
#include <new>

#include "xdiff/xdiff.h"

namespace {

// A key is written as its eight hexadecimal digits and a line feed: one
// record of the engine, never holding a line feed of its own.
constexpr long kKeyDigits = 8;
constexpr long kRecordBytes = kKeyDigits + 1;
constexpr long kBlockSize = 8192;
constexpr char kHexDigits[] = "0123456789abcdef";

class CMemoryFile {
public:
    CMemoryFile() = default;
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;
    ~CMemoryFile() { xdl_free_mmfile(&m_file); }

    mmfile_t* Get() { return &m_file; }

    void Fill(std::span<const std::uint32_t> keys) {
        if (xdl_init_mmfile(&m_file, kBlockSize, XDL_MMF_ATOMIC) < 0) {
            throw std::bad_alloc();
        }
        const auto size = static_cast<long>(keys.size()) * kRecordBytes;
        auto* out = static_cast<char*>(xdl_mmfile_writeallocate(&m_file, size));
        if (!out) {
            throw std::bad_alloc();
        }
        for (const std::uint32_t key : keys) {
            for (long d = kKeyDigits - 1; d >= 0; --d) {
                *out++ = kHexDigits[(key >> (4 * d)) & 0xF];
            }
            *out++ = '\n';
        }
    }

private:
    mmfile_t m_file = {};
};

struct CRunsBuilding {
    CEditScript script;  // over no texts: only its runs and ends are used
    std::exception_ptr failure;
};

int AddHunk(long oldStart, long oldCount, long, long newCount, void* data) {
    auto* building = static_cast<CRunsBuilding*>(data);
    try {
        CEditScript& script = building->script;
        script.AddCopy(static_cast<std::uint32_t>(oldStart - script.OldEnd()));
        script.AddDeletion(static_cast<std::uint32_t>(oldCount));
        script.AddInsertion(static_cast<std::uint32_t>(newCount));
    } catch (...) {
        building->failure = std::current_exception();
        return -1;
    }
    return 0;
}

}  // namespace

std::vector<CEditRun> DiffRecordKeys(std::span<const std::uint32_t> oldKeys,
                                     std::span<const std::uint32_t> newKeys) {
    CRunsBuilding building;
    if (std::equal(oldKeys.begin(), oldKeys.end(), newKeys.begin(), newKeys.end())) {
        building.script.AddCopy(static_cast<std::uint32_t>(oldKeys.size()));
        return building.script.Runs();
    }
    CMemoryFile oldFile;
    oldFile.Fill(oldKeys);
    CMemoryFile newFile;
    newFile.Fill(newKeys);
    xpparam_t parameters = {XDF_NEED_MINIMAL};
    xdemitconf_t emitConfig = {0, AddHunk};
    xdemitcb_t callback = {&building, nullptr};
    if (xdl_diff(oldFile.Get(), newFile.Get(), &parameters, &emitConfig, &callback) < 0) {
        if (building.failure) {
            std::rethrow_exception(building.failure);
        }
        throw std::bad_alloc();  // the engine fails only when its memory runs out
    }
    building.script.AddCopy(static_cast<std::uint32_t>(oldKeys.size()) - building.script.OldEnd());
    return building.script.Runs();
}
