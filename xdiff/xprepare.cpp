#include "xdiff/xprepare.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// The class table is kept at most half full so that probe runs stay short.
constexpr long kClassTableLoad = 2;

long CountRecordEnds(const char* bytes, long size) {
    long count = 0;
    for (const char* end = bytes + size;
         (bytes = static_cast<const char*>(std::memchr(bytes, '\n', end - bytes))); ++bytes) {
        ++count;
    }
    return count;
}

// Offset just behind the last line feed before `limit`, or 0.
long StartOfRecordAt(const char* bytes, long limit) {
    while (limit > 0 && bytes[limit - 1] != '\n') {
        --limit;
    }
    return limit;
}

bool SplitRecords(const char* file, long size, long begin, long end, CRecordSpan& span) {
    span.m_pFile = file;
    span.m_nFileSize = size;
    long count = CountRecordEnds(file + begin, end - begin);
    if (end > begin && file[end - 1] != '\n') {
        ++count;  // the last record of the file without a line feed
    }
    if (!span.m_aStarts.Allocate(static_cast<std::size_t>(count) + 1) ||
        !span.m_aClasses.Allocate(static_cast<std::size_t>(count))) {
        return false;
    }
    span.m_nCount = count;
    long k = 0;
    long start = begin;
    while (start < end) {
        span.m_aStarts[k++] = start;
        const void* lf = std::memchr(file + start, '\n', end - start);
        start = lf ? static_cast<const char*>(lf) - file + 1 : end;
    }
    span.m_aStarts[k] = end;
    return true;
}

uint64_t HashRecord(const char* bytes, long size) {
    // FNV-1a: records are short, often a single character and its line feed.
    uint64_t hash = 14695981039346656037ull;
    for (long i = 0; i < size; ++i) {
        hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    }
    return hash;
}

class CClassTable {
public:
    bool Init(long records) {
        std::size_t capacity = 16;
        while (capacity < static_cast<std::size_t>(records) * kClassTableLoad) {
            capacity *= 2;
        }
        m_nMask = capacity - 1;
        return m_aSlots.Allocate(capacity) && m_aFirst.Allocate(static_cast<std::size_t>(records));
    }
    void Clear() {
        for (std::size_t i = 0; i < m_aSlots.Count(); ++i) {
            m_aSlots[i] = -1;
        }
    }

    // The class of a record, a new one when no equal record was seen before.
    int Classify(const char* bytes, long size) {
        uint64_t hash = HashRecord(bytes, size);
        for (std::size_t slot = hash & m_nMask;; slot = (slot + 1) & m_nMask) {
            int cls = m_aSlots[slot];
            if (cls < 0) {
                m_aSlots[slot] = m_nClasses;
                m_aFirst[m_nClasses] = {bytes, size, hash};
                return m_nClasses++;
            }
            const CFirst& first = m_aFirst[cls];
            if (first.m_nHash == hash && first.m_nSize == size &&
                std::memcmp(first.m_pBytes, bytes, static_cast<std::size_t>(size)) == 0) {
                return cls;
            }
        }
    }
    int Classes() const { return m_nClasses; }

private:
    struct CFirst {  // the first record of a class
        const char* m_pBytes;
        long m_nSize;
        uint64_t m_nHash;
    };
    CXdlArray<int> m_aSlots;
    CXdlArray<CFirst> m_aFirst;
    std::size_t m_nMask = 0;
    int m_nClasses = 0;
};

}  // namespace

bool PrepareRecords(const char* oldFile, long oldSize, const char* newFile, long newSize,
                    CPreparedPair& pair) {
    // Common prefix, cut back to whole records.
    long limit = oldSize < newSize ? oldSize : newSize;
    long same = 0;
    while (same < limit && oldFile[same] == newFile[same]) {
        ++same;
    }
    long prefixEnd = same == oldSize && same == newSize ? same : StartOfRecordAt(oldFile, same);
    pair.m_nPrefix = CountRecordEnds(oldFile, prefixEnd);
    if (prefixEnd == oldSize && prefixEnd == newSize && same == oldSize) {
        // Equal files; a last record without line feed counts as well.
        if (prefixEnd > 0 && oldFile[prefixEnd - 1] != '\n') {
            ++pair.m_nPrefix;
        }
    }

    // Common suffix, not reaching into the prefix, cut to whole records in both files.
    long oldEnd = oldSize;
    long newEnd = newSize;
    while (oldEnd > prefixEnd && newEnd > prefixEnd && oldFile[oldEnd - 1] == newFile[newEnd - 1]) {
        --oldEnd;
        --newEnd;
    }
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

    if (!SplitRecords(oldFile, oldSize, prefixEnd, oldEnd, pair.m_old) ||
        !SplitRecords(newFile, newSize, prefixEnd, newEnd, pair.m_new)) {
        return false;
    }
    CClassTable table;
    if (!table.Init(pair.m_old.m_nCount + pair.m_new.m_nCount)) {
        return false;
    }
    table.Clear();
    for (CRecordSpan* span : {&pair.m_old, &pair.m_new}) {
        for (long k = 0; k < span->m_nCount; ++k) {
            span->m_aClasses[k] = table.Classify(span->Record(k), span->RecordSize(k));
        }
    }
    pair.m_nClasses = table.Classes();
    return true;
}
