// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds two texts of arbitrary bytes, zero bytes included, to the character
// diff and to the word diff: the first two bytes of the input (low byte first)
// give the old text's length, cut to what follows; the rest is the new text.
// The character script and the regions made from it must give back both
// texts, keep their shape, and (for pairs small enough to check) be the one
// minimal script of the engine's rule. The word scripts, before and after the
// clean-up, must give back both texts and be made of whole tokens; before the
// clean-up the script must be minimal in tokens.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Lcs.h"
#include "tests/textdiff/RegionChecks.h"
#include "tests/textdiff/ScriptChecks.h"
#include "textdiff/CharDiff.h"
#include "textdiff/TextDiff.h"
#include "textdiff/WordDiff.h"
#include "textdiff/WordTokens.h"

namespace {

// Above this many DP cells the minimality check would slow the fuzzer down.
constexpr std::size_t kMaxCheckedCells = 1u << 18;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_difftexts: %s\n", what);
    std::abort();
}

std::vector<std::string_view> TokensOf(std::string_view text) {
    std::vector<std::string_view> tokens;
    ForEachToken(text, [&](std::size_t start, std::size_t end, TokenKind) {
        tokens.push_back(text.substr(start, end - start));
    });
    return tokens;
}

void CheckWords(const std::string& oldText, const std::string& newText) {
    CEditScript tokens;
    CEditScript words;
    try {
        tokens = DiffWordTokens(oldText, newText);
        words = DiffWords(oldText, newText);
        if (!(DiffScript(oldText, newText, CDiffOptions{}.With(DiffGranularity::Word)) == words)) {
            Fail("the options' word diff is not the word diff");
        }
    } catch (const std::bad_alloc&) {
        Fail("out of memory");
    }
    for (const CEditScript* script : {&tokens, &words}) {
        for (const std::string& problem :
             {CheckScript(oldText, newText, *script), CheckTokenEdges(*script)}) {
            if (!problem.empty()) {
                Fail(problem.c_str());
            }
        }
    }
    const auto oldTokens = TokensOf(oldText);
    const auto newTokens = TokensOf(newText);
    if (oldTokens.size() * newTokens.size() <= kMaxCheckedCells) {
        long distance = 0;
        for (const CEditRun& run : tokens.Runs()) {
            distance += run.IsChange() ? static_cast<long>(TokensOf(tokens.Text(run)).size()) : 0;
        }
        if (distance != static_cast<long>(oldTokens.size() + newTokens.size()) -
                            2 * LcsLength(oldTokens, newTokens)) {
            Fail("token script is not minimal");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (InstallDiffAllocator(), true);
    (void)installed;

    constexpr std::size_t kLengthBytes = 2;
    if (size < kLengthBytes) {
        return 0;
    }
    const char* bytes = reinterpret_cast<const char*>(data) + kLengthBytes;
    const std::size_t rest = size - kLengthBytes;
    const std::size_t oldLength = std::min<std::size_t>(data[0] | data[1] << 8, rest);
    const std::string oldText(bytes, oldLength);
    const std::string newText(bytes + oldLength, rest - oldLength);

    CEditScript script;
    CRegions regions;
    try {
        script = DiffCharacters(oldText, newText);
        DiffTexts(oldText, newText, regions);
    } catch (const std::bad_alloc&) {
        Fail("out of memory");  // memory does not run out at these sizes
    }
    for (const std::string& problem :
         {CheckScript(oldText, newText, script), CheckRegions(oldText, newText, regions)}) {
        if (!problem.empty()) {
            Fail(problem.c_str());
        }
    }
    if (ScriptDistance(script) != EditDistance(regions)) {
        Fail("the regions are not the script's");
    }
    if (oldText.size() * newText.size() <= kMaxCheckedCells) {
        const long minimal =
            static_cast<long>(oldText.size() + newText.size()) - 2 * LcsLength(oldText, newText);
        if (EditDistance(regions) != minimal) {
            Fail("edit script is not minimal");
        }
        if (!(ScriptMarks(script) == RuleScriptMarks(oldText, newText))) {
            Fail("edit script is not the one of the rule");
        }
    }
    CheckWords(oldText, newText);
    return 0;
}
