// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "textdiff/EditScript.h"

// A changed place of a merged text: a stretch of deleted and inserted runs
// with nothing unchanged between them but, at most, one line break. Where a
// person reading the merged text sees one change, there is one place.
struct CChangePlace {
    std::size_t firstRun = 0;  // the runs [firstRun, endRun) of the script
    std::size_t endRun = 0;
    std::size_t mergedStart = 0;  // the bytes [mergedStart, mergedEnd) of the merged text
    std::size_t mergedEnd = 0;
    friend bool operator==(const CChangePlace&, const CChangePlace&) = default;
};

// The changed places of a script in order. The merged text is the runs' texts
// one after another. With `majorOnly`, minor runs (differences the options set
// aside) are not changes, but unchanged text.
std::vector<CChangePlace> ChangePlaces(const CEditScript& script, bool majorOnly = true);

// Whether a text is exactly one line break: "\r\n", "\r" or "\n".
bool IsOneLineBreak(std::string_view text);
