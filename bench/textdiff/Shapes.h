// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Random structured pairs for the search of the slowest shapes: one family
// and its parameters drawn from a seed, so that a shape found slow can be
// made again from its seed alone (the corpus keeps the slowest that way).

#include <cstdint>

#include "Corpus.h"

// The shape of `seed` at `size` bytes (the longer side's, about), named by its
// family and parameters.
CNamedPair MakeRandomShape(uint32_t seed, std::size_t size);
