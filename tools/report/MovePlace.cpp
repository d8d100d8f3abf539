// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/MovePlace.h"

#include <string_view>
#include <vector>

#include "compare/Matching.h"
#include "tools/report/PrintableText.h"

namespace {

void AppendPlace(std::string& out, const std::vector<std::string_view>& path,
                 std::string_view label, bool folder) {
    for (std::string_view name : path) {
        AppendPrintable(out, name);
        out += '/';
    }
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
        AppendPlace(out, here ? move->GetOldPath() : move->GetNewPath(), FirstWordOf(other->title),
                    false);
    } else if (const CFolderMove* move = item.folderMove) {
        const IOLib::HelpFolder* other = here ? move->GetOld() : move->GetNew();
        AppendPlace(out, here ? move->GetOldPath() : move->GetNewPath(), other->name.View(), true);
    }
    return true;
}
