#pragma once

#include <functional>

#include <QModelIndex>

class QAbstractItemModel;

// Steps through an item model in tree order (an item, then what lies below it),
// entering only the items for which `enter` holds.
using IndexTest = std::function<bool(const QModelIndex&)>;

// The first index after `from` in tree order for which `found` holds; from an
// invalid index the search starts before the first item. Invalid when none.
QModelIndex FindAfter(const QAbstractItemModel& model, const QModelIndex& from,
                      const IndexTest& enter, const IndexTest& found);
// The same backwards: the last one before `from`; from an invalid index the
// search starts after the last item.
QModelIndex FindBefore(const QAbstractItemModel& model, const QModelIndex& from,
                       const IndexTest& enter, const IndexTest& found);
