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
// The line feed, which ends every record, takes the place of the zero byte
// inside a record; a zero byte of the text is then told apart by a record of
// two zero bytes.
constexpr unsigned char kEncodedLineFeed = 0x00;
constexpr long kZeroRecordSize = 3;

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

// The character of a "+" line's record (the bytes between the prefix and the
// line feed).
unsigned char RecordChar(const char* record, long size) {
    if (size == kZeroRecordSize - 1 && record[0] == 0 && record[1] == 0) {
        return 0;
    }
    return DecodeDiffChar(static_cast<unsigned char>(record[0]));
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

int DiffOutputCallback(void* priv, mmbuffer_t* buffers, int count) {
    auto* output = static_cast<CDiffOutput*>(priv);
    try {
        for (int i = 0; i < count; ++i) {
            output->m_strText.append(buffers[i].ptr, static_cast<std::size_t>(buffers[i].size));
        }
    } catch (...) {
        // Stops the diff; DiffTexts throws it again once the engine has returned.
        output->m_pFailure = std::current_exception();
        return -1;
    }
    return 0;
}

void ParseHunks(const std::string& diffText, CRegionBuilder& builder) {
    const char* cursor = diffText.data();
    const char* const end = cursor + diffText.size();
    long position = 0;
    // The characters of consecutive "+" lines, recorded as one insertion.
    std::string inserted;
    auto flushInsertion = [&] {
        if (!inserted.empty()) {
            builder.AddInsertion(std::move(inserted), ToIndex(position - 1));
            inserted.clear();
        }
    };
    while (cursor < end) {
        // Most lines are a prefix, one byte and the line feed.
        const char* lineEnd =
            end - cursor >= 3 && cursor[2] == '\n'
                ? cursor + 2
                : static_cast<const char*>(std::memchr(cursor, '\n', end - cursor));
        if (!lineEnd) {
            break;  // a rest without line feed
        }
        if (*cursor != '+') {
            flushInsertion();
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
                    inserted += static_cast<char>(RecordChar(cursor + 1, lineEnd - cursor - 1));
                }
                break;
            default:
                break;
        }
        cursor = lineEnd + 1;
    }
    flushInsertion();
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

    CDiffOutput output;
    xpparam_t parameters = {XDF_NEED_MINIMAL};
    xdemitconf_t emitConfig = {0};
    xdemitcb_t callback = {&output, DiffOutputCallback};
    if (xdl_diff(&oldFile, &newFile, &parameters, &emitConfig, &callback) < 0) {
        if (output.m_pFailure) {
            std::rethrow_exception(output.m_pFailure);  // std::bad_alloc of the output
        }
        throw kDiffFailed;
    }

    CRegionBuilder builder(std::string(oldText, static_cast<std::size_t>(oldLength)));
    ParseHunks(output.m_strText, builder);
    // Built aside, so that `regions` stays untouched if anything throws.
    CRegions built;
    builder.Build(built);
    regions.m_aRegions.swap(built.m_aRegions);
}
