// xdl_diff: prepare the records, mark a minimal script, emit the hunks.

#include "xdiff/xdiff.h"
#include "xdiff/xemit.h"
#include "xdiff/xmmfile.h"
#include "xdiff/xmyers.h"
#include "xdiff/xprepare.h"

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
    CXdlArray<char> deleted;
    CXdlArray<char> inserted;
    if (!deleted.AllocateZeroed(static_cast<std::size_t>(n)) ||
        !inserted.AllocateZeroed(static_cast<std::size_t>(m))) {
        return -1;
    }
    CEditMarks marks = {deleted.Data(), inserted.Data()};
    CMyersDiff myers;
    if (!myers.Init(n, m)) {
        return -1;
    }
    myers.Diff(pair.m_old.m_aClasses.Data(), 0, n, pair.m_new.m_aClasses.Data(), 0, m, marks, -1);
    return EmitHunks(pair, marks, ecb);
}
