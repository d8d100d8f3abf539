// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds a rule file and a text: the input up to its first zero byte is the
// rule file (what a user writes), the rest a Windows-1251 text, split in two
// at its middle as an old and a new text. A malformed file must give a
// message that names its line; good rules must map each text back to it and
// keep the scripts of the two texts sound.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "compare/RuleFile.h"
#include "tests/textdiff/ScriptChecks.h"
#include "textdiff/CharDiff.h"
#include "textdiff/Normalise.h"
#include "textdiff/TextDiff.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_rules: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (InstallDiffAllocator(), true);
    (void)installed;

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = input.find('\0');
    const std::string_view file = input.substr(0, zero);
    const std::string_view text =
        zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
    std::string error;
    CDiffOptions options;
    options.rules = ParseRules(file, error);
    if (!options.rules) {
        if (error.rfind("строка ", 0) != 0) {
            Fail("a malformed rule file whose message names no line");
        }
        return 0;
    }
    const std::string oldText(text.substr(0, text.size() / 2));
    const std::string newText(text.substr(text.size() / 2));
    try {
        CMappedText made;
        NormaliseText(oldText, options, made, true);
        if (made.cuts.size() != made.text.size() + 1 || made.cuts.back() != oldText.size()) {
            Fail("map of the wrong size");
        }
        const CEditScript script = DiffScript(oldText, newText, options);
        const std::string fault = CheckScript(oldText, newText, script);
        if (!fault.empty()) {
            Fail(fault.c_str());
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 0;
}
