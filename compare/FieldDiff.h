#pragma once

#include <string_view>

#include "textdiff/Region.h"

// The merged text of one compared field: every byte counts, zero bytes
// included. Equal texts give the old text kept whole (no region when empty)
// without running the diff; others are diffed. Lets the diff's failures through.
void DiffField(std::string_view oldText, std::string_view newText, CRegions& regions);
