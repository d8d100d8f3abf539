// SPDX-License-Identifier: GPL-3.0-or-later
// Builds two small help trees from the input (tests/fuzz/FuzzTrees.h), compares
// them and looks for moves. Every folder and topic of both files must still be
// shown exactly once per file (tests/compare/ShownOnce.h), every moved topic be
// at least as similar as the least similarity, and its merged texts be made.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "iolib/Help.h"
#include "tests/compare/ShownOnce.h"
#include "tests/fuzz/FuzzTrees.h"
#include "textdiff/CharDiff.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_moves: %s\n", what);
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
    CMoves moves;
    try {
        CompareHelp(&oldHelp, &newHelp, root);
        DetectMoves(oldHelp, newHelp, root, moves);
        for (const CTopicMove& move : moves.GetTopicMoves()) {
            if (move.GetSimilarityPercent() < kMoveSimilarityPercent) {
                Fail("a moved topic is less similar than the least similarity");
            }
            if (move.TextsDiffer()) {
                move.GetDiff().GetScript(TOPIC_FIELD_TEXT, {});
            }
        }
    } catch (const char* message) {
        Fail(message);  // memory does not run out at these sizes
    }
    shownonce::CheckEachShownOnce(oldHelp, newHelp, root, moves,
                                  [](const std::string& fault) { Fail(fault.c_str()); });
    return 0;
}
