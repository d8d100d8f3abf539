// Feeds two arbitrary texts to DiffTexts: the input is split at its first zero
// byte, and the second text ends at the next one, as a text would. The regions
// must give back both texts, keep their shape, and (for pairs small enough to
// check) have the smallest possible distance.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/Lcs.h"
#include "tests/textdiff/RegionChecks.h"
#include "textdiff/CharDiff.h"

namespace {

// Above this many DP cells the minimality check would slow the fuzzer down.
constexpr std::size_t kMaxCheckedCells = 1u << 18;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_difftexts: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (InstallDiffAllocator(), true);
    (void)installed;

    const char* bytes = reinterpret_cast<const char*>(data);
    const char* split = static_cast<const char*>(std::memchr(bytes, 0, size));
    const std::string oldText(bytes, split ? split : bytes + size);
    std::string newText;
    if (split) {
        const char* rest = split + 1;
        const char* end = bytes + size;
        const char* stop = static_cast<const char*>(std::memchr(rest, 0, end - rest));
        newText.assign(rest, stop ? stop : end);
    }

    CRegions regions;
    try {
        DiffTexts(oldText.c_str(), newText.c_str(), regions);
    } catch (const char* message) {
        Fail(message);  // memory does not run out at these sizes
    }
    const std::string problem = CheckRegions(oldText, newText, regions);
    if (!problem.empty()) {
        Fail(problem.c_str());
    }
    if (oldText.size() * newText.size() <= kMaxCheckedCells) {
        const long minimal =
            static_cast<long>(oldText.size() + newText.size()) - 2 * LcsLength(oldText, newText);
        if (EditDistance(regions) != minimal) {
            Fail("edit script is not minimal");
        }
    }
    return 0;
}
