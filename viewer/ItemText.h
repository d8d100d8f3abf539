// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "compare/MoveWalk.h"

// The words that name an item of the tree: what the tooltip, the status bar
// and the context menu's copies give. Help-file text is decoded for display.

// The label: a folder's whole name, a topic's first word (GetFirstWord).
QString LabelOf(const CDiffItem& item);
// The state in words: "Тема изменена", "Папка удалена".
QString StateTextOf(const CDiffItem& item);
// A topic's whole title (a changed topic's new one); empty for a folder.
QString TitleOf(const CDiffItem& item);
// Where the item is in its file: the names of the folders from below the root
// down to it, its own label last, joined by "/"; the root's is empty.
QString PathOf(const CDiffItem& item);
// The item's place for the status bar: its path, where a topic shows its
// whole title instead of its label, "Работа с файлами/Открытие Как открыть".
QString PlaceOf(const CDiffItem& item);
// The tooltip: a topic's whole title, then its path, then its state (or the
// other place of a moved item), one a line.
QString TooltipOf(const CMoveItem& item);
