// SPDX-License-Identifier: GPL-3.0-or-later
#include "xdiff/PreparedPair.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "xdiff/ByteScan.h"

namespace {

// The class table is grown when it becomes this full (numerator / denominator)
// so that probe runs stay short.
constexpr std::size_t kTableLoadNumerator = 1;
constexpr std::size_t kTableLoadDenominator = 2;
// Enough for every class of a character diff without growing.
constexpr std::size_t kInitialTableSize = 1024;
// Records up to this many bytes are their own key: compared without memcmp.
constexpr long kShortRecord = 7;

constexpr uint64_t kOddBytes = 0xFF00FF00FF00FF00ull;  // the bytes at odd offsets of a loaded word
constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr uint64_t kLongRecordKey = 1ull << 63;  // marks the key of a hashed record
constexpr uint64_t kFibonacciMultiplier = 11400714819323198485ull;  // 2^64 / golden ratio
constexpr int kSlotShift = 32;
constexpr int kMaxPackedClasses = 256;

long CountRecordEnds(const char* bytes, long size) {
    return CountByte(bytes, size, '\n');
}

// True when every record of bytes[0..size) is one byte other than a line feed
// followed by a line feed, as in a character diff.
bool AllSingleByteRecords(const char* bytes, long size) {
    if (size % 2) {
        return false;
    }
    long i = 0;
    for (; i + kWordBytes <= size; i += kWordBytes) {
        const uint64_t lineFeeds = LoadWord(bytes + i) ^ ('\n' * kEveryByte);
        if ((lineFeeds & kOddBytes) || ZeroBytes(lineFeeds | kOddBytes)) {
            return false;
        }
    }
    for (; i < size; i += 2) {
        if (bytes[i] == '\n' || bytes[i + 1] != '\n') {
            return false;
        }
    }
    return true;
}

// Offset just behind the last line feed before `limit`, or 0.
long StartOfRecordAt(const char* bytes, long limit) {
    while (limit > 0 && bytes[limit - 1] != '\n') {
        --limit;
    }
    return limit;
}

bool SplitRecords(const char* file, long begin, long end, CRecordSpan& span) {
    span.m_pFile = file;
    span.m_nBegin = begin;
    long count = CountRecordEnds(file + begin, end - begin);
    if (end > begin && file[end - 1] != '\n') {
        ++count;  // the last record of the file without a line feed
    }
    if (!span.m_aStarts.Allocate(static_cast<std::size_t>(count) + 1) ||
        !span.m_aClasses.Allocate(static_cast<std::size_t>(count))) {
        return false;
    }
    span.m_nCount = count;
    long* starts = span.m_aStarts.Data();
    long k = 0;
    starts[0] = begin;
    for (long i = begin; i < end; ++i) {
        if (file[i] == '\n') {
            starts[++k] = i + 1;
        }
    }
    starts[count] = end;
    return true;
}

// Keeps the single-byte records' bytes, without their line feeds, packed.
bool PackSingleBytes(const char* file, long begin, long end, CRecordSpan& span) {
    span.m_pFile = file;
    span.m_nBegin = begin;
    span.m_nCount = (end - begin) / 2;
    span.m_bSingleBytes = true;
    if (!span.m_aSymbols.Allocate(static_cast<std::size_t>(span.m_nCount))) {
        return false;
    }
    const auto* records = reinterpret_cast<const unsigned char*>(file + begin);
    unsigned char* symbols = span.m_aSymbols.Data();
    long k = 0;
#if defined(__SSE2__)
    constexpr long kVectorBytes = sizeof(__m128i);
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    for (; k + kVectorBytes <= span.m_nCount; k += kVectorBytes) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(records + 2 * k));
        const __m128i second =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(records + 2 * k + kVectorBytes));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(symbols + k),
            _mm_packus_epi16(_mm_and_si128(first, lowBytes), _mm_and_si128(second, lowBytes)));
    }
#endif
    for (; k < span.m_nCount; ++k) {
        symbols[k] = records[2 * k];
    }
    return true;
}

// A short record packed with its size is its own key; a longer one is hashed
// (FNV-1a) and its key only identifies it together with a byte comparison.
uint64_t RecordKey(const char* bytes, long size) {
    if (size <= kShortRecord) {
        uint64_t key = static_cast<uint64_t>(size) << kTopByteShift;
        for (long i = 0; i < size; ++i) {
            key |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
        }
        return key;
    }
    uint64_t hash = kFnvOffsetBasis;
    for (long i = 0; i < size; ++i) {
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * kFnvPrime;
    }
    return hash | kLongRecordKey;  // never equal to a short record's key
}

std::size_t SlotOf(uint64_t key, std::size_t mask) {
    // Fibonacci hashing spreads the packed keys of short records.
    return static_cast<std::size_t>((key * kFibonacciMultiplier) >> kSlotShift) & mask;
}

class CClassTable {
public:
    bool Init() { return Rehash(kInitialTableSize); }

    // The class of a record, a new one when no equal record was seen before;
    // -1 when memory runs out.
    int Classify(const char* bytes, long size) {
        const uint64_t key = RecordKey(bytes, size);
        std::size_t slot = SlotOf(key, m_nMask);
        for (;; slot = (slot + 1) & m_nMask) {
            const CSlot& entry = m_aSlots[slot];
            if (entry.m_nClass < 0) {
                break;
            }
            if (entry.m_nKey == key) {
                if (size <= kShortRecord) {
                    return entry.m_nClass;
                }
                const CFirst& first = m_aFirst[static_cast<std::size_t>(entry.m_nClass)];
                if (first.m_nSize == size &&
                    std::memcmp(first.m_pBytes, bytes, static_cast<std::size_t>(size)) == 0) {
                    return entry.m_nClass;
                }
            }
        }
        if (static_cast<std::size_t>(m_nClasses) >= m_aFirst.Count() &&
            !m_aFirst.Resize(2 * m_aFirst.Count() + kInitialTableSize)) {
            return -1;
        }
        m_aSlots[slot] = {key, m_nClasses};
        m_aFirst[static_cast<std::size_t>(m_nClasses)] = {bytes, size};
        const int cls = m_nClasses++;
        if (static_cast<std::size_t>(m_nClasses) * kTableLoadDenominator >
                m_aSlots.Count() * kTableLoadNumerator &&
            !Rehash(2 * m_aSlots.Count())) {
            return -1;
        }
        return cls;
    }
    int Classes() const { return m_nClasses; }

private:
    struct CSlot {
        uint64_t m_nKey;
        int m_nClass;  // -1: empty
    };
    struct CFirst {  // the first record of a class
        const char* m_pBytes;
        long m_nSize;
    };

    bool Rehash(std::size_t capacity) {
        CEngineArray<CSlot> slots;
        if (!slots.Allocate(capacity)) {
            return false;
        }
        for (std::size_t i = 0; i < capacity; ++i) {
            slots[i].m_nClass = -1;
        }
        const std::size_t mask = capacity - 1;
        for (std::size_t i = 0; i < m_aSlots.Count(); ++i) {
            if (m_aSlots[i].m_nClass >= 0) {
                std::size_t slot = SlotOf(m_aSlots[i].m_nKey, mask);
                while (slots[slot].m_nClass >= 0) {
                    slot = (slot + 1) & mask;
                }
                slots[slot] = m_aSlots[i];
            }
        }
        m_aSlots.Swap(slots);
        m_nMask = mask;
        return true;
    }

    CEngineArray<CSlot> m_aSlots;
    CEngineArray<CFirst> m_aFirst;
    std::size_t m_nMask = 0;
    int m_nClasses = 0;
};

// Few classes, as in a character diff whose texts hold a byte with a record
// of its own, are packed into bytes, so that they are compared eight at a time.
bool PackClasses(CPreparedPair& pair) {
    for (CRecordSpan* span : {&pair.m_old, &pair.m_new}) {
        const auto count = static_cast<std::size_t>(span->m_nCount);
        if (!span->m_aSymbols.Allocate(count)) {
            return false;
        }
        for (std::size_t k = 0; k < count; ++k) {
            span->m_aSymbols[k] = static_cast<unsigned char>(span->m_aClasses[k]);
        }
    }
    pair.m_bPacked = true;
    return true;
}

}  // namespace

bool PrepareRecords(const char* oldFile, long oldSize, const char* newFile, long newSize,
                    CPreparedPair& pair) {
    // Common prefix, cut back to whole records.
    long limit = oldSize < newSize ? oldSize : newSize;
    const long same = CommonPrefixBytes(reinterpret_cast<const unsigned char*>(oldFile),
                                        reinterpret_cast<const unsigned char*>(newFile), limit);
    long prefixEnd = same == oldSize && same == newSize ? same : StartOfRecordAt(oldFile, same);
    pair.m_nPrefix = CountRecordEnds(oldFile, prefixEnd);
    if (prefixEnd == oldSize && prefixEnd == newSize && same == oldSize) {
        // Equal files; a last record without line feed counts as well.
        if (prefixEnd > 0 && oldFile[prefixEnd - 1] != '\n') {
            ++pair.m_nPrefix;
        }
    }

    // Common suffix, not reaching into the prefix, cut to whole records in both files.
    const long suffixLimit = (oldSize < newSize ? oldSize : newSize) - prefixEnd;
    const long suffix =
        CommonSuffixBytes(reinterpret_cast<const unsigned char*>(oldFile + oldSize),
                          reinterpret_cast<const unsigned char*>(newFile + newSize), suffixLimit);
    long oldEnd = oldSize - suffix;
    long newEnd = newSize - suffix;
    bool oldAtStart = oldEnd == prefixEnd || oldFile[oldEnd - 1] == '\n';
    bool newAtStart = newEnd == prefixEnd || newFile[newEnd - 1] == '\n';
    if (!(oldAtStart && newAtStart)) {
        // Move behind the next line feed of the common part (the same in both files).
        while (oldEnd < oldSize && oldFile[oldEnd] != '\n') {
            ++oldEnd;
            ++newEnd;
        }
        if (oldEnd < oldSize) {
            ++oldEnd;
            ++newEnd;
        }
    }

    if (AllSingleByteRecords(oldFile + prefixEnd, oldEnd - prefixEnd) &&
        AllSingleByteRecords(newFile + prefixEnd, newEnd - prefixEnd)) {
        pair.m_bPacked = true;
        return PackSingleBytes(oldFile, prefixEnd, oldEnd, pair.m_old) &&
               PackSingleBytes(newFile, prefixEnd, newEnd, pair.m_new);
    }
    if (!SplitRecords(oldFile, prefixEnd, oldEnd, pair.m_old) ||
        !SplitRecords(newFile, prefixEnd, newEnd, pair.m_new)) {
        return false;
    }
    CClassTable table;
    if (!table.Init()) {
        return false;
    }
    for (CRecordSpan* span : {&pair.m_old, &pair.m_new}) {
        for (long k = 0; k < span->m_nCount; ++k) {
            const int cls = table.Classify(span->Record(k), span->RecordSize(k));
            if (cls < 0) {
                return false;
            }
            span->m_aClasses[k] = cls;
        }
    }
    pair.m_nClasses = table.Classes();
    return pair.m_nClasses > kMaxPackedClasses || PackClasses(pair);
}
