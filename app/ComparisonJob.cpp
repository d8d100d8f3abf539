// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ComparisonJob.h"

#include <exception>
#include <utility>
#include <vector>

#include "compare/Matching.h"
#include "iolib/Progress.h"
#include "loading/FailureMessage.h"
#include "loading/HelpPairLoading.h"

namespace {

// Counts the folders of a loaded file as parsing would have, so that the
// progress of the comparison has its measure.
void ReportFoldersOf(const IOLib::Help& help) {
    std::vector<const IOLib::HelpFolder*> pending{&help.root};
    while (!pending.empty()) {
        const IOLib::HelpFolder* folder = pending.back();
        pending.pop_back();
        IOLib::ReportFolderParsed();
        for (uint32_t i = 0; i < folder->subfolders.count; ++i) {
            pending.push_back(folder->subfolders.GetAt(i));
        }
    }
}

}  // namespace

bool CompareHelpUnder(IOLib::Help* oldHelp, IOLib::Help* newHelp, CFolderDiff& root,
                      const CDiffOptions& options) {
    return CompareHelp(oldHelp, newHelp, root, options);
}

std::unique_ptr<CHelpComparison> RunComparisonJob(const CComparisonInput& input,
                                                  IOLib::CProgress& progress, std::string& failure,
                                                  const HelpComparer& compare) {
    const IOLib::CProgressScope watched(progress);
    try {
        auto comparison = std::make_unique<CHelpComparison>();
        comparison->options = input.options;
        if (input.IsLoaded()) {
            comparison->oldHelp = input.oldHelp;
            comparison->newHelp = input.newHelp;
            ReportFoldersOf(*comparison->oldHelp);
            ReportFoldersOf(*comparison->newHelp);
        } else {
            CHelpPair pair;
            // /dev/null is the missing side that git hands a difftool for an
            // added or deleted file, and the only way to name "no file" in the dialog.
            if (!LoadHelpPair(input.oldName, input.newName, pair, failure, NullDevice::EmptyHelp)) {
                return nullptr;
            }
            comparison->oldHelp = std::move(pair.oldHelp);
            comparison->newHelp = std::move(pair.newHelp);
        }
        comparison->differs = compare(comparison->oldHelp.get(), comparison->newHelp.get(),
                                      comparison->rootDiff, comparison->options);
        return comparison;
    } catch (const IOLib::CCancelled&) {
        throw;  // the launch tells a stop from a failure
    } catch (...) {
        failure = FailureMessage(std::current_exception());
    }
    return nullptr;
}
