#pragma once

#include <cstdint>

#include "iolib/Topic.h"

// How alike two topics are, over the bytes of title and text together.

// Whether two topics may be at least as similar as a move needs: false only
// when a count of their common bytes, cheap for the short topics most
// candidates are, says they are not. Throws std::bad_alloc.
bool MayBeSimilar(const IOLib::Topic& a, const IOLib::Topic& b);

// The length of the longest common subsequence of the two topics' bytes, as
// the character diff finds it. Throws std::bad_alloc.
uint32_t CommonBytes(const IOLib::Topic& a, const IOLib::Topic& b);
