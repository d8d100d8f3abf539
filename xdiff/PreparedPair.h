// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Preparation of two files for the diff: the common leading and trailing
// records are cut off by comparing bytes, and each remaining record is hashed
// into an integer class, equal records getting equal classes.

#include "xdiff/Allocator.h"

// The records of one file that lie between the common prefix and suffix.
struct CRecordSpan {
    const char* m_pFile = nullptr;
    long m_nBegin = 0;  // where the middle starts
    long m_nCount = 0;  // records in the middle
    // Every record of the middle is one byte and a line feed: the records are
    // compared by those bytes, and the two tables below stay empty.
    bool m_bSingleBytes = false;
    CEngineArray<unsigned char> m_aSymbols;  // with CPreparedPair::m_bPacked: each record's symbol
    CEngineArray<long> m_aStarts;  // m_nCount + 1 offsets into the file; the last ends the middle
    CEngineArray<int> m_aClasses;  // one class per record

    const char* Record(long k) const {
        return m_bSingleBytes ? m_pFile + m_nBegin + 2 * k : m_pFile + m_aStarts[k];
    }
    long RecordSize(long k) const { return m_bSingleBytes ? 2 : m_aStarts[k + 1] - m_aStarts[k]; }
};

struct CPreparedPair {
    long m_nPrefix = 0;  // records equal at the start of both files
    CRecordSpan m_old;
    CRecordSpan m_new;
    int m_nClasses = 0;  // classes of the records, unless they are single bytes
    // The records are compared by one byte each (m_aSymbols): their own byte
    // when they are single bytes, else their class when there are few enough.
    bool m_bPacked = false;
};

// Returns false when memory runs out.
bool PrepareRecords(const char* oldFile, long oldSize, const char* newFile, long newSize,
                    CPreparedPair& pair);
