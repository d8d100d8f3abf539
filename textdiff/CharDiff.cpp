#include "textdiff/CharDiff.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>

#include "textdiff/RegionBuilder.h"
#include "xdiff/xdiff.h"

namespace {

// Block size of the memory files; each file is written in one piece anyway.
constexpr long kMemoryFileBlockSize = 8192;
constexpr unsigned char kRecordEnd = 0x0A;
// A text never holds this byte (it ends there), so the line feed, which ends
// every record, can take its place inside a record.
constexpr unsigned char kEncodedLineFeed = 0x00;

constexpr char kCannotCreateMemoryFiles[] = "error: cannot create mmfiles";
constexpr char kDiffFailed[] = "error: diff failed";

void* AllocatorMalloc(void*, std::size_t size) {
    return std::malloc(size);
}
void AllocatorFree(void*, void* ptr) {
    std::free(ptr);
}
void* AllocatorRealloc(void*, void* ptr, std::size_t size) {
    return std::realloc(ptr, size);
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

// Reads the decimal number at `from`; 0 when there is none.
long ReadNumber(const char* from, const char* end) {
    long value = 0;
    std::from_chars(from, end, value);
    return value;
}

// A position read from a hunk as an index of the builder, kept within int so
// that an absurd number stays out of the text rather than wrapping into it.
int ToIndex(long position) {
    constexpr long kLowest = std::numeric_limits<int>::min();
    constexpr long kHighest = std::numeric_limits<int>::max();
    return static_cast<int>(position < kLowest    ? kLowest
                            : position > kHighest ? kHighest
                                                  : position);
}

// Writes record k of the text as records[2k] = EncodeDiffChar(text[k]) and
// records[2k + 1] = a line feed.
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

}  // namespace

unsigned char EncodeDiffChar(unsigned char c) {
    return c == kRecordEnd ? kEncodedLineFeed : c;
}

unsigned char DecodeDiffChar(unsigned char c) {
    return c == kEncodedLineFeed ? kRecordEnd : c;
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
    auto* buffer = static_cast<unsigned char*>(xdl_mmfile_writeallocate(mmfile, 2 * length));
    if (!buffer) {
        xdl_free_mmfile(mmfile);
        return -1;
    }
    EncodeRecords(reinterpret_cast<const unsigned char*>(text), length, buffer);
    return 0;
}

int DiffOutputCallback(void* priv, mmbuffer_t* buffers, int count) {
    auto* output = static_cast<std::string*>(priv);
    for (int i = 0; i < count; ++i) {
        output->append(buffers[i].ptr, static_cast<std::size_t>(buffers[i].size));
    }
    return 0;
}

void ParseHunks(const std::string& diffText, CRegionBuilder& builder) {
    const char* cursor = diffText.data();
    const char* const end = cursor + diffText.size();
    long position = 0;
    while (cursor < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(cursor, '\n', end - cursor));
        if (!lineEnd) {
            break;  // a rest without line feed
        }
        switch (*cursor) {
            case '@': {
                // "@@ -start,count +start,count @@"
                const char* oldStart = lineEnd - cursor > 4 ? cursor + 4 : lineEnd;
                long start = ReadNumber(oldStart, lineEnd);
                const char* comma =
                    static_cast<const char*>(std::memchr(oldStart, ',', lineEnd - oldStart));
                long count = comma ? ReadNumber(comma + 1, lineEnd) : 0;
                position = count == 0 ? start + 1 : start;
                break;
            }
            case ' ':
                ++position;
                break;
            case '-':
                builder.AddDeletion(ToIndex(position - 1));
                ++position;
                break;
            case '+':
                if (lineEnd - cursor >= 2) {
                    builder.AddInsertion(
                        std::string(1, static_cast<char>(
                                           DecodeDiffChar(static_cast<unsigned char>(cursor[1])))),
                        ToIndex(position - 1));
                }
                break;
            default:
                break;
        }
        cursor = lineEnd + 1;
    }
}

void DiffTexts(const char* oldText, const char* newText, CRegions& regions) {
    DiffTexts(std::string_view(oldText), std::string_view(newText), regions);
}

void DiffTexts(std::string_view oldTextView, std::string_view newTextView, CRegions& regions) {
    const char* const oldText = oldTextView.data();
    const char* const newText = newTextView.data();
    const long oldLength = static_cast<long>(oldTextView.size());
    const long newLength = static_cast<long>(newTextView.size());

    mmfile_t oldFile = {};
    if (TextToMemoryFile(oldText, oldLength, &oldFile) < 0) {
        throw kCannotCreateMemoryFiles;
    }
    CMemoryFileGuard oldGuard(oldFile);
    mmfile_t newFile = {};
    if (TextToMemoryFile(newText, newLength, &newFile) < 0) {
        throw kCannotCreateMemoryFiles;
    }
    CMemoryFileGuard newGuard(newFile);

    std::string output;
    xpparam_t parameters = {XDF_NEED_MINIMAL};
    xdemitconf_t emitConfig = {0};
    xdemitcb_t callback = {&output, DiffOutputCallback};
    if (xdl_diff(&oldFile, &newFile, &parameters, &emitConfig, &callback) < 0) {
        throw kDiffFailed;
    }

    CRegionBuilder builder(std::string(oldText, static_cast<std::size_t>(oldLength)));
    ParseHunks(output, builder);
    // Built aside, so that `regions` stays untouched if anything throws.
    CRegions built;
    builder.Build(built);
    regions.m_aRegions.swap(built.m_aRegions);
}
