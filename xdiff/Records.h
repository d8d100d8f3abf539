// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two views of prepared records the algorithms run on: records as integer
// classes, and single-byte records compared by their bytes. Both answer the same
// questions: are two records equal, how long is a run of equal records, and
// which symbol (a small integer) is a record.

#include <cstdint>
#include <cstring>

#include "xdiff/ByteScan.h"
#include "xdiff/PreparedPair.h"

// Records as the classes PrepareRecords gave them.
class CClassRecords {
public:
    using Symbol = int;

    explicit CClassRecords(const CPreparedPair& pair)
        : CClassRecords(pair.m_old.m_aClasses.Data(), pair.m_new.m_aClasses.Data(),
                        pair.m_nClasses) {}
    CClassRecords(const int* oldClasses, const int* newClasses, int alphabet)
        : m_pOld(oldClasses), m_pNew(newClasses), m_nAlphabet(alphabet) {}
    // The same kind of records over other arrays of symbols.
    CClassRecords Over(const int* oldSymbols, const int* newSymbols) const {
        return {oldSymbols, newSymbols, m_nAlphabet};
    }

    bool Equal(long i, long j) const { return m_pOld[i] == m_pNew[j]; }
    // Equal records from old i and new j on, at most `limit`.
    long RunForward(long i, long j, long limit) const {
        long run = 0;
        while (run < limit && m_pOld[i + run] == m_pNew[j + run]) {
            ++run;
        }
        return run;
    }
    // Equal records in front of old i and new j, at most `limit`.
    long RunBackward(long i, long j, long limit) const {
        long run = 0;
        while (run < limit && m_pOld[i - run - 1] == m_pNew[j - run - 1]) {
            ++run;
        }
        return run;
    }
    long ShortRunForward(long i, long j, long limit) const { return RunForward(i, j, limit); }
    long ShortRunBackward(long i, long j, long limit) const { return RunBackward(i, j, limit); }
    int OldSymbol(long i) const { return m_pOld[i]; }
    int NewSymbol(long j) const { return m_pNew[j]; }
    const int* NewSymbols() const { return m_pNew; }
    int Alphabet() const { return m_nAlphabet; }
    // The records from old i and new j on.
    CClassRecords Shifted(long i, long j) const { return Over(m_pOld + i, m_pNew + j); }
    // The same records with the sides exchanged.
    CClassRecords Swapped() const { return Over(m_pNew, m_pOld); }

private:
    const int* m_pOld;
    const int* m_pNew;
    int m_nAlphabet;
};

// Records compared by a symbol of one byte each (their own byte, or their
// class), packed so that a word holds eight records.
class CByteRecords {
public:
    using Symbol = unsigned char;
    static constexpr int kSymbols = 256;

    explicit CByteRecords(const CPreparedPair& pair)
        : CByteRecords(pair.m_old.m_aSymbols.Data(), pair.m_new.m_aSymbols.Data()) {}
    CByteRecords(const unsigned char* oldSymbols, const unsigned char* newSymbols)
        : m_pOld(oldSymbols), m_pNew(newSymbols) {}
    CByteRecords Over(const unsigned char* oldSymbols, const unsigned char* newSymbols) const {
        return {oldSymbols, newSymbols};
    }

    bool Equal(long i, long j) const { return m_pOld[i] == m_pNew[j]; }
    long RunForward(long i, long j, long limit) const {
        return CommonPrefixBytes(m_pOld + i, m_pNew + j, limit);
    }
    long RunBackward(long i, long j, long limit) const {
        return CommonSuffixBytes(m_pOld + i, m_pNew + j, limit);
    }
    // The same for runs that are mostly short, as on diagonals that do not
    // lead anywhere: one word decides most; `limit` may be below one.
    long ShortRunForward(long i, long j, long limit) const {
        if (limit >= kWordBytes) {
            const uint64_t differ = LoadWord(m_pOld + i) ^ LoadWord(m_pNew + j);
            if (differ) {
                return __builtin_ctzll(differ) / 8;
            }
            return kWordBytes + CommonPrefixBytes(m_pOld + i + kWordBytes, m_pNew + j + kWordBytes,
                                                  limit - kWordBytes);
        }
        return limit > 0 ? CommonPrefixBytes(m_pOld + i, m_pNew + j, limit) : 0;
    }
    long ShortRunBackward(long i, long j, long limit) const {
        if (limit >= kWordBytes) {
            const uint64_t differ =
                LoadWord(m_pOld + i - kWordBytes) ^ LoadWord(m_pNew + j - kWordBytes);
            if (differ) {
                return __builtin_clzll(differ) / 8;
            }
            return kWordBytes + CommonSuffixBytes(m_pOld + i - kWordBytes, m_pNew + j - kWordBytes,
                                                  limit - kWordBytes);
        }
        return limit > 0 ? CommonSuffixBytes(m_pOld + i, m_pNew + j, limit) : 0;
    }
    int OldSymbol(long i) const { return m_pOld[i]; }
    int NewSymbol(long j) const { return m_pNew[j]; }
    const unsigned char* NewSymbols() const { return m_pNew; }
    int Alphabet() const { return kSymbols; }
    CByteRecords Shifted(long i, long j) const { return Over(m_pOld + i, m_pNew + j); }
    CByteRecords Swapped() const { return Over(m_pNew, m_pOld); }

private:
    const unsigned char* m_pOld;
    const unsigned char* m_pNew;
};
