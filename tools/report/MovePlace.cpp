// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/MovePlace.h"

#include <string_view>

#include "compare/Matching.h"
#include "tools/report/PrintableText.h"

namespace {

// The names of the folders from below the root down to `place`, each with a
// "/" after it, written straight from the places (no path is made): a report
// of many moves writes one such line for each.
void AppendFolders(std::string& out, const CMovePlace* place) {
    if (!place) {
        return;
    }
    // As deep as the folders nest, which the reader bounds.
    AppendFolders(out, place->up);
    AppendPrintable(out, place->folder->name.View());
    out += '/';
}

void AppendPlace(std::string& out, const CMovePlace* place, std::string_view label, bool folder) {
    AppendFolders(out, place);
    AppendPrintable(out, label);
    if (folder) {
        out += '/';
    }
}

}  // namespace

bool AppendMovePlace(std::string& out, const ReportItem& item) {
    const bool here = item.state == ItemState::MovedHere;
    if (!here && item.state != ItemState::MovedAway) {
        return false;
    }
    out += here ? "from: " : "to: ";
    if (const CTopicMove* move = item.topicMove) {
        const IOLib::Topic* other = here ? move->GetOld() : move->GetNew();
        AppendPlace(out, here ? move->GetOldPlace() : move->GetNewPlace(),
                    FirstWordOf(other->title), false);
    } else if (const CFolderMove* move = item.folderMove) {
        const IOLib::HelpFolder* other = here ? move->GetOld() : move->GetNew();
        AppendPlace(out, here ? move->GetOldPlace() : move->GetNewPlace(), other->name.View(),
                    true);
    }
    return true;
}
