// SPDX-License-Identifier: GPL-3.0-or-later
// xdl_diff and xdl_diff_bytes: check the call, prepare the records, mark the
// script (MarkScript.h), emit the hunks.

#include "xdiff/ByteScan.h"
#include "xdiff/EditMarks.h"
#include "xdiff/MarkScript.h"
#include "xdiff/MemoryFile.h"
#include "xdiff/PreparedPair.h"
#include "xdiff/Records.h"
#include "xdiff/UnifiedOutput.h"
#include "xdiff/xdiff.h"

namespace {

// Marks for n old and m new records: the old records' deletion flags, then
// the new ones' insertion flags.
class CMarks {
public:
    bool Allocate(long n, long m) {
        if (!m_aFlags.AllocateZeroed(static_cast<std::size_t>(n) + static_cast<std::size_t>(m))) {
            return false;
        }
        m_marks = {m_aFlags.Data(), m_aFlags.Data() + n};
        return true;
    }
    const CEditMarks& Marks() const { return m_marks; }

private:
    CEngineArray<char> m_aFlags;
    CEditMarks m_marks = {nullptr, nullptr};
};

}  // namespace

int xdl_diff(mmfile_t* mf1, mmfile_t* mf2, xpparam_t const* xpp, xdemitconf_t const* xecfg,
             xdemitcb_t* ecb) {
    (void)xpp;  // every script is minimal, so no flag changes anything
    if (!xecfg || xecfg->ctxlen != 0 || !ecb || (!ecb->outf && !xecfg->hunk_func)) {
        return -1;
    }
    CMmfileBytes oldBytes;
    CMmfileBytes newBytes;
    if (!oldBytes.Take(mf1) || !newBytes.Take(mf2)) {
        return -1;
    }
    CPreparedPair pair;
    if (!PrepareRecords(oldBytes.Bytes(), oldBytes.Size(), newBytes.Bytes(), newBytes.Size(),
                        pair)) {
        return -1;
    }
    const long n = pair.m_old.m_nCount;
    const long m = pair.m_new.m_nCount;
    if (n == 0 && m == 0) {
        return 0;
    }
    CMarks marks;
    if (!marks.Allocate(n, m)) {
        return -1;
    }
    // The head is cut off already, but the records are marked as the top
    // of the rule all the same: a head of equal records is never left there.
    const bool marked = pair.m_bPacked ? MarkScript(CByteRecords(pair), n, m, marks.Marks(), true)
                                       : MarkScript(CClassRecords(pair), n, m, marks.Marks(), true);
    if (!marked) {
        return -1;
    }
    return xecfg->hunk_func ? EmitHunkRanges(pair.m_nPrefix, n, m, marks.Marks(), *xecfg, ecb->priv)
                            : EmitHunks(pair, marks.Marks(), ecb);
}

int xdl_diff_bytes(const char* oldBytes, long oldSize, const char* newBytes, long newSize,
                   xdemitconf_t const* xecfg, xdemitcb_t* ecb) {
    if (!xecfg || xecfg->ctxlen != 0 || !xecfg->hunk_func || !ecb || oldSize < 0 || newSize < 0 ||
        (oldSize > 0 && !oldBytes) || (newSize > 0 && !newBytes)) {
        return -1;
    }
    const auto* oldSymbols = reinterpret_cast<const unsigned char*>(oldBytes);
    const auto* newSymbols = reinterpret_cast<const unsigned char*>(newBytes);
    const long shorter = oldSize < newSize ? oldSize : newSize;
    const long prefix = shorter > 0 ? CommonPrefixBytes(oldSymbols, newSymbols, shorter) : 0;
    if (prefix == oldSize && prefix == newSize) {
        return 0;
    }
    const long n = oldSize - prefix;
    const long m = newSize - prefix;
    CMarks marks;
    if (!marks.Allocate(n, m)) {
        return -1;
    }
    static const unsigned char kNone = 0;  // an address for an empty side
    const CByteRecords records(n ? oldSymbols + prefix : &kNone, m ? newSymbols + prefix : &kNone);
    if (!MarkScript(records, n, m, marks.Marks(), true)) {
        return -1;
    }
    return EmitHunkRanges(prefix, n, m, marks.Marks(), *xecfg, ecb->priv);
}
