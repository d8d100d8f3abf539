// SPDX-License-Identifier: GPL-3.0-or-later
// Builds two small help trees from the input (tests/fuzz/FuzzTrees.h) and
// compares them. The comparison must pass the record checker of the unit tests
// (tests/support/RecordChecker.h), and its result must say whether anything
// differs.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "compare/Matching.h"
#include "iolib/Help.h"
#include "tests/fuzz/FuzzTrees.h"
#include "tests/support/RecordChecker.h"
#include "textdiff/CharDiff.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_compare: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (InstallDiffAllocator(), true);
    (void)installed;

    IOLib::Help oldHelp;
    IOLib::Help newHelp;
    fuzztrees::ReadHelps(data, size, oldHelp, newHelp);

    CFolderDiff root;
    bool differs = false;
    try {
        differs = CompareHelp(&oldHelp, &newHelp, root);
    } catch (const char* message) {
        Fail(message);  // memory does not run out at these sizes
    }
    recordcheck::CheckComparison(root, oldHelp, newHelp,
                                 [](const std::string& fault) { Fail(fault.c_str()); });
    if (root.HasDifference() != differs) {
        Fail("the result does not match the lists");
    }
    return 0;
}
