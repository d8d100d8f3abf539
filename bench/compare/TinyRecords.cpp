// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the worst case for memory: a help file of nothing but empty topics (6
// bytes each in the file) in its root, about SIZE_MB millions of bytes; 0 gives
// an empty root.
//
//   bench_tiny_records SIZE_MB OUT.zhp
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void PutWord(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>(value >> (8 * i));
    }
}

constexpr uint32_t kSignature = 0x485A4803;
constexpr uint32_t kHeaderBytes = 4 + 4 + 4 + 1 + 4 + 4;  // help, root: number, name, two counts
constexpr uint32_t kTopicBytes = 4 + 1 + 1;
constexpr uint32_t kTopicsPerChunk = 100000;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_tiny_records SIZE_MB OUT.zhp\n");
        return 2;
    }
    const double megabytes = std::atof(argv[1]);
    const auto topics =
        static_cast<uint32_t>(megabytes > 0 ? (megabytes * 1e6 - kHeaderBytes) / kTopicBytes : 0);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 2;
    }
    std::string header;
    PutWord(header, kSignature);
    PutWord(header, 1);  // help number
    PutWord(header, 0);  // root number
    header += '\0';      // root name
    PutWord(header, 0);  // no subfolders
    PutWord(header, topics);
    std::string chunk;
    for (uint32_t i = 0; i < kTopicsPerChunk; ++i) {
        PutWord(chunk, 7);
        chunk += std::string(2, '\0');  // empty title and text
    }
    bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size();
    for (uint32_t left = topics; written && left > 0;) {
        const uint32_t n = left < kTopicsPerChunk ? left : kTopicsPerChunk;
        written = std::fwrite(chunk.data(), kTopicBytes, n, out) == n;
        left -= n;
    }
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "bench_tiny_records: cannot write %s\n", argv[2]);
        return 2;
    }
    std::printf("bench_tiny_records: %u empty topics, %u bytes\n", topics,
                kHeaderBytes + topics * kTopicBytes);
    return 0;
}
