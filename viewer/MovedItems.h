#pragma once

#include <cstddef>

#include <QModelIndex>
#include <QString>

#include "compare/MoveWalk.h"

class CDiffTreeModel;

// What the tree shows of the moves found in a comparison (compare/MoveWalk.h):
// the children of an item as the moves lay them out, the pictures and words
// of either end of a move, and the way from one end to the other.

// The number of items directly below `item` when the tree shows the moves: a
// moved-away folder holds nothing, a moved-here folder the comparison of both.
std::size_t MovedChildCount(const CDiffItem& item, const CMoves& moves);

// The picture of an end of a move (the same selected or not); -1 for an item
// that is no end of a move.
int MovedImageOf(const CMoveItem& item);

// The other place in words, for the tooltip and the status bar, e.g.
// "Тема перемещена сюда из: Работа с файлами/Форматы/Открытие"; empty for an
// item that is no end of a move.
QString MovedTextOf(const CMoveItem& item);

// The index of the other end of the move whose end `index` is; invalid when
// it is no end of a move or the model shows no moves. Makes the entries of
// only the folders on the way.
QModelIndex FindCounterpart(const CDiffTreeModel& model, const QModelIndex& index);
