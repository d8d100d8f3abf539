// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/ChangePlaces.h"

bool IsOneLineBreak(std::string_view text) {
    return text == "\r\n" || text == "\r" || text == "\n";
}

std::vector<CChangePlace> ChangePlaces(const CEditScript& script, bool majorOnly) {
    const std::vector<CEditRun>& runs = script.Runs();
    auto changed = [&](const CEditRun& run) { return run.IsChange() && !(majorOnly && run.minor); };
    std::vector<CChangePlace> places;
    std::size_t merged = 0;
    for (std::size_t r = 0; r < runs.size(); merged += runs[r].length, ++r) {
        if (!changed(runs[r])) {
            continue;
        }
        // Joined to the place before when only one unchanged line break lies between.
        const bool joins =
            !places.empty() &&
            (places.back().endRun == r ||
             (places.back().endRun + 1 == r && IsOneLineBreak(script.Text(runs[r - 1]))));
        if (joins) {
            places.back().endRun = r + 1;
            places.back().mergedEnd = merged + runs[r].length;
        } else {
            places.push_back(CChangePlace{r, r + 1, merged, merged + runs[r].length});
        }
    }
    return places;
}
