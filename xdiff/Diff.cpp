// xdl_diff: prepare the records, mark a minimal script, emit the hunks.
//
// The script comes from Myers' algorithm while the distance is small, which
// is the common case of an edited file; when the distance proves larger, the
// bit-parallel LCS takes over, whose cost grows with the distance only
// through the width of its band.

#include "xdiff/BitParallelLcs.h"
#include "xdiff/MemoryFile.h"
#include "xdiff/Myers.h"
#include "xdiff/PreparedPair.h"
#include "xdiff/Records.h"
#include "xdiff/UnifiedOutput.h"
#include "xdiff/xdiff.h"

namespace {

// Myers' algorithm to distance D takes about D * D / 2 steps, the banded
// bit-parallel LCS about (n + m) * D / 128 word steps, and measured on prose a
// step of Myers costs about three word steps. Both are equal near
// D = (n + m) / 200; Myers is stopped somewhat beyond that.
constexpr long kMyersBudgetDivisor = 128;
// Below this distance Myers is always cheaper than setting up the bit vectors.
constexpr long kMinMyersBudget = 32;
// The bit-parallel LCS starts from this multiple of the distance Myers ruled
// out; a guess too low costs one more (narrow) pass.
constexpr long kFirstGuessFactor = 4;

long MyersBudget(long n, long m) {
    const long budget = (n + m) / kMyersBudgetDivisor;
    return budget > kMinMyersBudget ? budget : kMinMyersBudget;
}

template <typename Records>
bool MarkScript(const Records& records, long n, long m, const CEditMarks& marks) {
    const long budget = BitParallelFits(n, records.Alphabet()) ? MyersBudget(n, m) : -1;
    CMyersDiff<Records> myers(records);
    if (!myers.Init(n, m, budget)) {
        return false;
    }
    if (myers.Diff(0, n, 0, m, marks, budget)) {
        return true;
    }
    // Myers gave up without marking anything; trim here as it would have.
    const long head = records.RunForward(0, 0, n < m ? n : m);
    const long tail = records.RunBackward(n, m, (n < m ? n : m) - head);
    CBitParallelLcs<Records> lcs(records);
    return lcs.Diff(head, n - head - tail, head, m - head - tail, marks,
                    kFirstGuessFactor * budget);
}

}  // namespace

int xdl_diff(mmfile_t* mf1, mmfile_t* mf2, xpparam_t const* xpp, xdemitconf_t const* xecfg,
             xdemitcb_t* ecb) {
    (void)xpp;  // every script is minimal, so no flag changes anything
    if (!xecfg || xecfg->ctxlen != 0 || !ecb || !ecb->outf) {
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
    CEngineArray<char>
        flags;  // the old records' deletion flags, then the new ones' insertion flags
    if (!flags.AllocateZeroed(static_cast<std::size_t>(n) + static_cast<std::size_t>(m))) {
        return -1;
    }
    const CEditMarks marks = {flags.Data(), flags.Data() + n};
    const bool marked = pair.m_bPacked ? MarkScript(CByteRecords(pair), n, m, marks)
                                       : MarkScript(CClassRecords(pair), n, m, marks);
    if (!marked) {
        return -1;
    }
    return EmitHunks(pair, marks, ecb);
}
