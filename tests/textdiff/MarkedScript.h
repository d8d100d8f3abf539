// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A script written as one line for tables of cases: unchanged bytes as they
// are, deletions in [-…-], insertions in {+…+}.

#include <string>

#include "textdiff/EditScript.h"

inline std::string Marked(const CEditScript& script) {
    std::string marked;
    for (const CEditRun& run : script.Runs()) {
        const std::string_view text = script.Text(run);
        switch (run.kind) {
            case EditKind::Copy:
                marked += text;
                break;
            case EditKind::Deletion:
                marked += "[-" + std::string(text) + "-]";
                break;
            case EditKind::Insertion:
                marked += "{+" + std::string(text) + "+}";
                break;
        }
    }
    return marked;
}
