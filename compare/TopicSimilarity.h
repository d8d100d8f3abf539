// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "iolib/Topic.h"
#include "textdiff/DiffOptions.h"

// How alike two topics are, over the bytes of title and text together.

// The length of the longest common subsequence of the two topics' bytes, as
// the character diff finds it, into `common`, and the bytes of both into
// `total`; false, with no diff made, when a count of their common bytes (cheap
// for the short topics most candidates are) says they are less similar than a
// move needs. With options that set differences aside, the bytes are those of
// the normalised titles and texts. Throws std::bad_alloc.
bool CommonBytesIfAlike(const IOLib::Topic& a, const IOLib::Topic& b, uint32_t& common,
                        uint32_t& total, const CDiffOptions& options);
