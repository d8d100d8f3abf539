// SPDX-License-Identifier: GPL-3.0-or-later
#include "loading/HelpLoading.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

#include "iolib/Exceptions.h"
#include "iolib/Progress.h"
#include "loading/FailureMessage.h"
#include "loading/UserMessages.h"

namespace {

constexpr char kOpenFailure[] = "Не удалось открыть ";
constexpr char kReadFailure[] = "Не удалось прочитать ";
// Read in pieces so that a watched launch can show its progress and stop soon.
constexpr uint32_t kReadChunk = 1u << 20;
// Blocks of at least this size are asked to be kept in huge pages (of the
// same size on x86-64): a fresh page costs a fault and clearing on its first
// write, and a file read into small pages spends about half its time on
// those; freed, huge pages go back at once, too.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::uintptr_t kPageMask = 4095;

// Closes the descriptor on every path; a failure to close is of no interest
// once the bytes are read.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Reads exactly `size` bytes, retrying short reads and interruptions. False when
// the file ends early or reading fails.
bool ReadFully(int fd, unsigned char* block, uint32_t size) {
    uint32_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, block + done, std::min(size - done, kReadChunk));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<uint32_t>(got);
        IOLib::ReportBytesRead(static_cast<uint64_t>(got));
    }
    return true;
}

// Asks for huge pages for the pages that lie wholly inside the block; only a
// hint, of no effect where the system keeps huge pages for no one.
void PreferHugePages(unsigned char* block, std::size_t size) {
#if defined(MADV_HUGEPAGE)
    if (size >= kHugePage) {
        const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kPageMask) & ~kPageMask;
        const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~kPageMask;
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
#else
    (void)block;
    (void)size;
#endif
}

}  // namespace

std::unique_ptr<unsigned char[]> ReadWholeFile(std::string fileName, uint32_t& length,
                                               std::string& errorText) {
    // O_NONBLOCK keeps the open from waiting on a FIFO; anything that is not a
    // regular file is refused before reading.
    FileDescriptor file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        errorText = kOpenFailure + fileName;
        return nullptr;
    }
    const auto size = static_cast<uint64_t>(status.st_size);
    if (size > UINT32_MAX) {
        // The size does not fit the 32-bit length; report the largest length.
        length = UINT32_MAX;
        errorText = kReadFailure + fileName;
        return nullptr;
    }
    length = static_cast<uint32_t>(size);

    // A block that cannot be had is memory running out, which the user is told
    // as such wherever it happens; only a failing read is a read failure.
    std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[length]);
    if (!block) {
        errorText = kOutOfMemoryMessage;
        return nullptr;
    }
    PreferHugePages(block.get(), length);
    if (!ReadFully(file.Get(), block.get(), length)) {
        errorText = kReadFailure + fileName;
        return nullptr;
    }
    return block;
}

namespace {

template <class Block>
std::unique_ptr<IOLib::Help> Load(Block block, uint32_t length, std::string& errorText) {
    auto help = std::make_unique<IOLib::Help>();
    try {
        help->Deserialize(std::move(block), length);
        return help;
    } catch (const IOLib::DeserializationException&) {
        errorText = FailureMessage(std::current_exception(), length);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<IOLib::Help> LoadHelp(const unsigned char* bytes, uint32_t length,
                                      std::string& errorText) {
    return Load(bytes, length, errorText);
}

std::unique_ptr<IOLib::Help> LoadHelp(std::unique_ptr<unsigned char[]> block, uint32_t length,
                                      std::string& errorText) {
    return Load(std::move(block), length, errorText);
}
