// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/TextDiff.h"

#include "textdiff/CharDiff.h"
#include "textdiff/SetAsideDiff.h"
#include "textdiff/WordDiff.h"

namespace {

// The texts as they stand, at the options' granularity.
CEditScript DiffAsTheyStand(std::string_view oldText, std::string_view newText,
                            const CDiffOptions& options) {
    if (options.granularity == DiffGranularity::Word) {
        return DiffWords(oldText, newText);
    }
    return DiffCharacters(oldText, newText);
}

}  // namespace

CEditScript DiffScript(std::string_view oldText, std::string_view newText,
                       const CDiffOptions& options) {
    if (options.SetsAside()) {
        return DiffSettingAside(oldText, newText, options, DiffAsTheyStand);
    }
    return DiffAsTheyStand(oldText, newText, options);
}
