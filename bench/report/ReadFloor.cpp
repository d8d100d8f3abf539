// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a comparison of two files: both read whole into memory with
// plain reads, then compared byte for byte, as the simplest program would.
// Prints the seconds it took (reading, comparing and freeing).
//
//   bench_read_floor OLD NEW

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<unsigned char[]> ReadAll(const char* name, std::size_t& size) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        return nullptr;
    }
    size = static_cast<std::size_t>(status.st_size);
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(size);
    for (std::size_t done = 0; done < size;) {
        const ssize_t got = ::read(fd, bytes.get() + done, size - done);
        if (got <= 0) {
            ::close(fd);
            return nullptr;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_read_floor OLD NEW\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::size_t oldSize = 0;
    std::size_t newSize = 0;
    auto oldBytes = ReadAll(argv[1], oldSize);
    auto newBytes = ReadAll(argv[2], newSize);
    if (!oldBytes || !newBytes) {
        std::fprintf(stderr, "bench_read_floor: cannot read the files\n");
        return 2;
    }
    const bool same =
        oldSize == newSize && std::memcmp(oldBytes.get(), newBytes.get(), oldSize) == 0;
    oldBytes.reset();
    newBytes.reset();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.3f %s\n", took.count(), same ? "same" : "differ");
    return 0;
}
