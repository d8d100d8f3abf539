// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/ChangedWords.h"

#include "textdiff/CharDiff.h"
#include "textdiff/WordTokens.h"

namespace {

// The words of `text` that overlap a run of `kind`, whose ranges in this text
// come from `start` (the runs are in order of it).
template <class Start>
std::uint64_t TouchedWords(std::string_view text, const CEditScript& script, EditKind kind,
                           Start start) {
    const std::vector<CEditRun>& runs = script.Runs();
    std::size_t r = 0;
    std::uint64_t touched = 0;
    ForEachToken(text, [&](std::size_t begin, std::size_t end, TokenKind token) {
        if (token != TokenKind::Word) {
            return;
        }
        while (r < runs.size() &&
               (runs[r].kind != kind || start(runs[r]) + runs[r].length <= begin)) {
            ++r;
        }
        touched += r < runs.size() && start(runs[r]) < end;
    });
    return touched;
}

}  // namespace

std::uint64_t CountChangedWords(std::string_view oldText, std::string_view newText) {
    if (oldText == newText) {
        return 0;
    }
    if (oldText.empty() || newText.empty()) {
        return CountWords(oldText) + CountWords(newText);
    }
    const CEditScript script = DiffCharacters(oldText, newText);
    return TouchedWords(oldText, script, EditKind::Deletion,
                        [](const CEditRun& run) { return run.oldStart; }) +
           TouchedWords(newText, script, EditKind::Insertion,
                        [](const CEditRun& run) { return run.newStart; });
}
