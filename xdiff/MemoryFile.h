// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "xdiff/Allocator.h"
#include "xdiff/xdiff.h"

// The content of a memory file as one contiguous run of bytes; joins the blocks
// into a buffer of its own only when there is more than one.
class CMmfileBytes {
public:
    bool Take(mmfile_t* mmf);
    const char* Bytes() const { return m_pBytes; }
    long Size() const { return m_nSize; }

private:
    const char* m_pBytes = "";
    long m_nSize = 0;
    CEngineArray<char> m_aJoined;
};
