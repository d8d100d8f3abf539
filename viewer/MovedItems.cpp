// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/MovedItems.h"

#include <QStringList>

#include "compare/Matching.h"
#include "viewer/HelpText.h"
#include "viewer/StateImages.h"

using IOLib::HelpFolder;
using IOLib::Topic;

namespace {

QString JoinPlace(const CFolderPath& folders, std::string_view label) {
    QStringList parts;
    for (std::string_view folder : folders) {
        parts << DecodeLabel(folder);
    }
    parts << DecodeLabel(label);
    return parts.join(QLatin1Char('/'));
}

bool SameParent(const CFolderMove& move) {
    return move.GetOldPath() == move.GetNewPath();
}

}  // namespace

int MovedImageOf(const CMoveItem& item) {
    const bool folder = item.GetItem().IsFolder();
    switch (item.GetState()) {
        case MoveItemState::MovedHere:
            return folder ? IMAGE_MOVED_HERE_FOLDER : IMAGE_MOVED_HERE_TOPIC;
        case MoveItemState::MovedAway:
            return folder ? IMAGE_MOVED_AWAY_FOLDER : IMAGE_MOVED_AWAY_TOPIC;
        default:
            return -1;
    }
}

QString MovedTextOf(const CMoveItem& item) {
    const bool here = item.GetState() == MoveItemState::MovedHere;
    if (const CTopicMove* move = item.GetTopicMove()) {
        const Topic* other = here ? move->GetOld() : move->GetNew();
        QString text =
            QString::fromUtf8(here ? "Тема перемещена сюда из: " : "Тема перемещена в: ") +
            JoinPlace(here ? move->GetOldPath() : move->GetNewPath(), FirstWordOf(other->title));
        if (move->TextsDiffer()) {
            text += QString::fromUtf8("; тема изменена");
        }
        return text;
    }
    if (const CFolderMove* move = item.GetFolderMove()) {
        const char* words = nullptr;
        if (SameParent(*move)) {
            words =
                here ? "Папка переименована, прежнее имя: " : "Папка переименована, новое имя: ";
        } else {
            words = here ? "Папка перемещена сюда из: " : "Папка перемещена в: ";
        }
        const HelpFolder* other = here ? move->GetOld() : move->GetNew();
        return QString::fromUtf8(words) +
               JoinPlace(here ? move->GetOldPath() : move->GetNewPath(), other->name.View());
    }
    return QString();
}
