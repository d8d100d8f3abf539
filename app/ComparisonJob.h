// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "compare/HelpComparison.h"
#include "textdiff/DiffOptions.h"

namespace IOLib {
class CProgress;
}

// Compares two loaded help files under `options` into a record; true when they differ.
using HelpComparer =
    std::function<bool(IOLib::Help*, IOLib::Help*, CFolderDiff&, const CDiffOptions&)>;

// The program's comparison (compare/Matching.h) as a HelpComparer.
bool CompareHelpUnder(IOLib::Help* oldHelp, IOLib::Help* newHelp, CFolderDiff& root,
                      const CDiffOptions& options);

// What a comparison is made of: the files of two names, read and parsed anew,
// or two files already loaded (both or neither), which the new comparison then
// shares with the one they came from; and the options it is made under.
struct CComparisonInput {
    std::string oldName;
    std::string newName;
    std::shared_ptr<IOLib::Help> oldHelp;
    std::shared_ptr<IOLib::Help> newHelp;
    CDiffOptions options;

    bool IsLoaded() const { return oldHelp && newHelp; }
};

// The work of one launch, free of any window so that it can run on a thread of
// its own: reads both files, then parses both (unless they are loaded), then
// compares them, reporting to `progress`. The name /dev/null is an empty help
// file. On success returns the comparison; on failure returns null with
// `failure` set to the text to show the user (only the first failure counts,
// and nothing of the launch is kept). Throws IOLib::CCancelled when `progress`
// is cancelled, having released everything.
std::unique_ptr<CHelpComparison> RunComparisonJob(const CComparisonInput& input,
                                                  IOLib::CProgress& progress, std::string& failure,
                                                  const HelpComparer& compare);
