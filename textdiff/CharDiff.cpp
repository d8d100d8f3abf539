// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/CharDiff.h"

#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <new>
#include <string>

#include "textdiff/EngineHunks.h"

namespace {

// A zero byte of the text is told apart from a line feed by a record of two
// zero bytes.
constexpr long kZeroRecordSize = 3;

void* AllocatorMalloc(void*, std::size_t size) {
    return std::malloc(size);
}
void AllocatorFree(void*, void* ptr) {
    std::free(ptr);
}
void* AllocatorRealloc(void*, void* ptr, std::size_t size) {
    return std::realloc(ptr, size);
}

// Writes record k of a text without zero bytes as records[2k] =
// EncodeDiffChar(text[k]) and records[2k + 1] = a line feed.
void EncodeRecords(const unsigned char* text, long length, unsigned char* records) {
    long k = 0;
#if defined(__SSE2__)
    // A vector of characters a step: line feeds cleared (they encode as 0),
    // then each character interleaved with a line feed.
    static_assert(kEncodedLineFeed == 0);
    constexpr long kVectorBytes = sizeof(__m128i);
    const __m128i recordEnds = _mm_set1_epi8(static_cast<char>(kRecordEnd));
    for (; k + kVectorBytes <= length; k += kVectorBytes) {
        __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + k));
        chars = _mm_andnot_si128(_mm_cmpeq_epi8(chars, recordEnds), chars);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(records + 2 * k),
                         _mm_unpacklo_epi8(chars, recordEnds));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(records + 2 * k + kVectorBytes),
                         _mm_unpackhi_epi8(chars, recordEnds));
    }
#endif
    for (; k < length; ++k) {
        records[2 * k] = EncodeDiffChar(text[k]);
        records[2 * k + 1] = kRecordEnd;
    }
}

long CountZeroBytes(const unsigned char* text, long length) {
    long zeros = 0;
    for (const unsigned char* const end = text + length; text < end; ++text, ++zeros) {
        text = static_cast<const unsigned char*>(std::memchr(text, 0, end - text));
        if (!text) {
            break;
        }
    }
    return zeros;
}

}  // namespace

unsigned char EncodeDiffChar(unsigned char c) {
    return EncodeRecordByte(c);
}

void InstallDiffAllocator() {
    static const memallocator_t allocator = {nullptr, AllocatorMalloc, AllocatorFree,
                                             AllocatorRealloc};
    xdl_set_allocator(&allocator);
}

int TextToMemoryFile(const char* text, long length, mmfile_t* mmfile) {
    if (xdl_init_mmfile(mmfile, kMemoryFileBlockSize, XDL_MMF_ATOMIC) < 0) {
        return -1;
    }
    const auto* chars = reinterpret_cast<const unsigned char*>(text);
    const long zeros = CountZeroBytes(chars, length);
    auto* buffer =
        static_cast<unsigned char*>(xdl_mmfile_writeallocate(mmfile, 2 * length + zeros));
    if (!buffer) {
        xdl_free_mmfile(mmfile);
        return -1;
    }
    // The runs between zero bytes go through the fast encoding.
    const unsigned char* const end = chars + length;
    while (chars < end) {
        const auto* zero = static_cast<const unsigned char*>(std::memchr(chars, 0, end - chars));
        if (!zero) {
            break;
        }
        EncodeRecords(chars, zero - chars, buffer);
        buffer += 2 * (zero - chars);
        *buffer++ = kEncodedLineFeed;
        *buffer++ = kEncodedLineFeed;
        *buffer++ = kRecordEnd;
        chars = zero + 1;
    }
    EncodeRecords(chars, end - chars, buffer);
    return 0;
}

CEditScript DiffCharacters(std::string_view oldText, std::string_view newText) {
    if (oldText == newText) {
        return CEditScript::Unchanged(oldText, newText);
    }
    if (oldText.size() > kMaxScriptTextBytes || newText.size() > kMaxScriptTextBytes) {
        throw std::bad_alloc();  // beyond what a script can address
    }
    CEditScript script(oldText, newText);
    // Each change goes into the script behind the unchanged bytes before it;
    // with one record per byte, records are bytes, and the copy in front of a
    // change brings the new side there too.
    auto addHunk = [&script](long oldStart, long oldCount, long, long newCount) {
        script.AddChange(static_cast<std::uint32_t>(oldStart - script.OldEnd()),
                         static_cast<std::uint32_t>(oldCount),
                         static_cast<std::uint32_t>(newCount));
    };
    // Room for the runs of that many changes at most: a run of deleted and
    // one of inserted bytes at most, each behind a copy, and a copy at the end
    // (without the room the runs are added all the same, as they come).
    auto reserve = [&script](long changes) noexcept {
        try {
            script.Reserve(2 * static_cast<std::size_t>(changes) + 1);
        } catch (...) {
        }
    };
    DiffByteStrings(oldText, newText, addHunk, reserve);
    script.AddCopy(static_cast<std::uint32_t>(oldText.size() - script.OldEnd()));
    return script;
}

void DiffTexts(const char* oldText, const char* newText, CRegions& regions) {
    DiffTexts(std::string_view(oldText), std::string_view(newText), regions);
}

void DiffTexts(std::string_view oldText, std::string_view newText, CRegions& regions) {
    DiffCharacters(oldText, newText).ToRegions(regions);
}
