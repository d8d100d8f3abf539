// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks that an edit script is a sound script of two given texts. Shared by
// the unit tests and the fuzz targets.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/RuleScript.h"
#include "textdiff/EditScript.h"
#include "textdiff/WordTokens.h"

// Returns an empty string when the script is sound, else what is wrong: it
// must read the two texts; each run's range must follow the runs before it in
// both texts and lie inside them; a copy must be equal in both; no run may be
// empty or share its kind and flag with its neighbour; an insertion is never
// followed by a deletion of the same flag (a replacement reads deletion,
// insertion); no copy is minor; the runs must give back both texts; and equal
// texts give at most one copy.
inline std::string CheckScript(std::string_view oldText, std::string_view newText,
                               const CEditScript& script) {
    if (script.OldText() != oldText || script.NewText() != newText) {
        return "script reads other texts";
    }
    std::string oldBack;
    std::string newBack;
    const CEditRun* previous = nullptr;
    for (const CEditRun& run : script.Runs()) {
        if (run.length == 0) {
            return "empty run";
        }
        if (run.oldStart != oldBack.size() || run.newStart != newBack.size()) {
            return "run does not follow the runs before it";
        }
        if (run.OldEnd() > oldText.size() || run.NewEnd() > newText.size()) {
            return "run beyond its text";
        }
        if (run.kind == EditKind::Copy && run.minor) {
            return "minor copy";
        }
        if (previous && previous->kind == run.kind && previous->minor == run.minor) {
            return "two neighbours of one kind";
        }
        if (previous && previous->kind == EditKind::Insertion && run.kind == EditKind::Deletion &&
            previous->minor == run.minor) {
            return "insertion before deletion";
        }
        const std::string_view text = script.Text(run);
        switch (run.kind) {
            case EditKind::Copy:
                if (oldText.substr(run.oldStart, run.length) !=
                    newText.substr(run.newStart, run.length)) {
                    return "copy differs between the texts";
                }
                oldBack += text;
                newBack += text;
                break;
            case EditKind::Deletion:
                oldBack += text;
                break;
            case EditKind::Insertion:
                newBack += text;
                break;
            default:
                return "unknown kind";
        }
        previous = &run;
    }
    if (oldBack != oldText) {
        return "old text not given back";
    }
    if (newBack != newText) {
        return "new text not given back";
    }
    const auto& runs = script.Runs();
    const bool unchanged = runs.empty() || (runs.size() == 1 && runs[0].kind == EditKind::Copy);
    if (unchanged != (oldText == newText)) {
        return "equality not shown by the script";
    }
    return {};
}

// Deleted plus inserted bytes.
inline long ScriptDistance(const CEditScript& script) {
    long distance = 0;
    for (const CEditRun& run : script.Runs()) {
        if (run.IsChange()) {
            distance += run.length;
        }
    }
    return distance;
}

// Returns an empty string when every run of the script starts and ends at a
// token boundary of the texts it lies in (a copy in both), else where one
// does not: what a script of whole words must hold.
inline std::string CheckTokenEdges(const CEditScript& script) {
    for (const CEditRun& run : script.Runs()) {
        const bool inOld = run.kind != EditKind::Insertion;
        const bool inNew = run.kind != EditKind::Deletion;
        if ((inOld && !(IsTokenBoundary(script.OldText(), run.oldStart) &&
                        IsTokenBoundary(script.OldText(), run.OldEnd()))) ||
            (inNew && !(IsTokenBoundary(script.NewText(), run.newStart) &&
                        IsTokenBoundary(script.NewText(), run.NewEnd())))) {
            return "run at old " + std::to_string(run.oldStart) + ", new " +
                   std::to_string(run.newStart) + " starts or ends inside a token";
        }
    }
    return {};
}

// Which old bytes the script deletes and which new bytes it inserts.
inline CRuleMarks ScriptMarks(const CEditScript& script) {
    CRuleMarks marks{std::vector<char>(script.OldText().size(), 0),
                     std::vector<char>(script.NewText().size(), 0)};
    for (const CEditRun& run : script.Runs()) {
        if (run.kind == EditKind::Deletion) {
            std::fill_n(marks.deleted.begin() + run.oldStart, run.length, 1);
        } else if (run.kind == EditKind::Insertion) {
            std::fill_n(marks.inserted.begin() + run.newStart, run.length, 1);
        }
    }
    return marks;
}
