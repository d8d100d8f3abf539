// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

namespace IOLib {

// Thrown out of reading, parsing or comparing once the work was cancelled. It
// derives from nothing, so that no handler of a real failure takes it.
class CCancelled {};

// How far a launch has got, and whether the user wants it stopped. The work
// writes it on its own thread while the window's thread reads it.
class CProgress {
public:
    void Cancel() noexcept { m_cancelled.store(true, std::memory_order_relaxed); }
    bool IsCancelled() const noexcept { return m_cancelled.load(std::memory_order_relaxed); }
    // Throws CCancelled once Cancel was called.
    void CheckCancel() const {
        if (IsCancelled()) {
            throw CCancelled();
        }
    }

    void AddBytesRead(uint64_t bytes) noexcept { Add(m_bytesRead, bytes); }
    void AddBytesParsed(uint64_t bytes) noexcept { Add(m_bytesParsed, bytes); }
    void AddFolderParsed() noexcept { Add(m_foldersParsed, 1); }
    void AddFolderCompared() noexcept { Add(m_foldersCompared, 1); }

    uint64_t BytesRead() const noexcept { return Get(m_bytesRead); }
    uint64_t BytesParsed() const noexcept { return Get(m_bytesParsed); }
    uint64_t FoldersParsed() const noexcept { return Get(m_foldersParsed); }
    uint64_t FoldersCompared() const noexcept { return Get(m_foldersCompared); }

private:
    static void Add(std::atomic<uint64_t>& counter, uint64_t n) noexcept {
        counter.fetch_add(n, std::memory_order_relaxed);
    }
    static uint64_t Get(const std::atomic<uint64_t>& counter) noexcept {
        return counter.load(std::memory_order_relaxed);
    }

    std::atomic<bool> m_cancelled{false};
    std::atomic<uint64_t> m_bytesRead{0};
    std::atomic<uint64_t> m_bytesParsed{0};
    std::atomic<uint64_t> m_foldersParsed{0};
    std::atomic<uint64_t> m_foldersCompared{0};
};

// Makes `progress` the one that the work on this thread reports to, for the
// scope's lifetime. Without a scope the reports below do nothing.
class CProgressScope {
public:
    explicit CProgressScope(CProgress& progress);
    ~CProgressScope();
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;

private:
    CProgress* m_previous;
};

// The progress that the work on this thread reports to, or null: for handing
// it on to a thread that does part of the work.
CProgress* CurrentProgress();

// The reports of the reader and the matching. Each throws CCancelled when the
// watched work was cancelled, so they are called only where unwinding is safe.
void ReportBytesRead(uint64_t bytes);
void ReportBytesParsed(uint64_t bytes);
void ReportFolderParsed();
void ReportFolderCompared();
// Only checks for cancellation: for loops that report nothing else.
void CheckCancelled();
// The progress that the work on this thread reports to, or null: for work that
// this thread hands to other threads, which have no scope of their own.
const CProgress* WatchedProgress();

}  // namespace IOLib
