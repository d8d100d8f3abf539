// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "compare/MoveWalk.h"

// What the tree shows of the moves found in a comparison (compare/MoveWalk.h):
// the pictures and words of either end of a move.

// The picture of an end of a move (the same selected or not); -1 for an item
// that is no end of a move.
int MovedImageOf(const CMoveItem& item);

// The other place in words, for the tooltip and the status bar, e.g.
// "Тема перемещена сюда из: Работа с файлами/Форматы/Открытие"; empty for an
// item that is no end of a move.
QString MovedTextOf(const CMoveItem& item);
