// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds two texts of arbitrary bytes to the diff with differences set aside:
// the first byte picks the kinds (its low four bits) and the granularity, the
// next two (low byte first) give the old text's length, cut to what follows;
// the rest is the new text. The script must give back both texts, keep its
// shape, and have a change that is not minor exactly when the normalised
// texts differ; the map of each normalised text must lead back into its text.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "tests/textdiff/ScriptChecks.h"
#include "textdiff/CharDiff.h"
#include "textdiff/Normalise.h"
#include "textdiff/TextDiff.h"

namespace {

constexpr unsigned kKindBits = 0x0F;
constexpr unsigned kWordBit = 0x10;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_normalise: %s\n", what);
    std::abort();
}

void CheckMap(const std::string& text, const CDiffOptions& options) {
    CMappedText made;
    NormaliseText(text, options, made, true);
    if (made.cuts.size() != made.text.size() + 1 || made.cuts.back() != text.size()) {
        Fail("map of the wrong size");
    }
    std::uint32_t last = 0;
    for (const std::uint32_t cut : made.cuts) {
        if (cut != kNoCut) {
            if (cut < last || cut > text.size()) {
                Fail("map out of order");
            }
            last = cut;
        }
    }
    if (!made.text.empty() && made.cuts.front() != 0) {
        Fail("map does not start at the text's start");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (InstallDiffAllocator(), true);
    (void)installed;

    constexpr std::size_t kHeaderBytes = 3;
    if (size < kHeaderBytes) {
        return 0;
    }
    CDiffOptions options;
    options.ignore = data[0] & kKindBits;
    options.granularity = (data[0] & kWordBit) ? DiffGranularity::Word : DiffGranularity::Character;
    const char* bytes = reinterpret_cast<const char*>(data) + kHeaderBytes;
    const std::size_t rest = size - kHeaderBytes;
    const std::size_t oldLength = std::min<std::size_t>(data[1] | data[2] << 8, rest);
    const std::string oldText(bytes, oldLength);
    const std::string newText(bytes + oldLength, rest - oldLength);

    try {
        CheckMap(oldText, options);
        CheckMap(newText, options);
        const CEditScript script = DiffScript(oldText, newText, options);
        if (!CheckScript(oldText, newText, script).empty()) {
            Fail(CheckScript(oldText, newText, script).c_str());
        }
        if (script.HasMajorChange() == EqualWhenNormalised(oldText, newText, options)) {
            Fail("a change that is not minor where the normalised texts are equal, or none");
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 0;
}
