/*
 * Steps through an item model one index at a time until the `found` test passes. Each search loops
 * over a helper that works out the neighbour from the current index alone, so no list or stack is
 * kept. An invalid index marks both the start and the end, so a search never wraps around by
 * itself.
 */
#include "viewer/TreeOrder.h"

#include <QAbstractItemModel>

namespace {

QModelIndex Following(const QAbstractItemModel& model, QModelIndex at, const IndexTest& enter) {
    if (!at.isValid()) {
        return model.index(0, 0);
    }
    if (enter(at) && model.rowCount(at) > 0) {
        return model.index(0, 0, at);
    }
    // No step down, so climb to the nearest level that has a next row. With A (holding A1, A2) and
    // B at the top, A2 has no row 2 beside it, so the walk climbs to A and returns B at row 1.
    while (at.isValid()) {
        const QModelIndex parent = at.parent();
        if (at.row() + 1 < model.rowCount(parent)) {
            return model.index(at.row() + 1, 0, parent);
        }
        at = parent;
    }
    return QModelIndex();
}

// The last item in tree order at or below `at`.
QModelIndex LastBelow(const QAbstractItemModel& model, QModelIndex at, const IndexTest& enter) {
    while (at.isValid() && enter(at)) {
        const int rows = model.rowCount(at);
        if (rows == 0) {
            break;
        }
        at = model.index(rows - 1, 0, at);
    }
    return at;
}

QModelIndex Preceding(const QAbstractItemModel& model, const QModelIndex& at,
                      const IndexTest& enter) {
    if (!at.isValid()) {
        const int rows = model.rowCount();
        return rows > 0 ? LastBelow(model, model.index(rows - 1, 0), enter) : QModelIndex();
    }
    if (at.row() > 0) {
        return LastBelow(model, model.index(at.row() - 1, 0, at.parent()), enter);
    }
    // A first child comes right after its parent; for the first top-level item the parent is
    // invalid, which ends the search.
    return at.parent();
}

}  // namespace

QModelIndex FindAfter(const QAbstractItemModel& model, const QModelIndex& from,
                      const IndexTest& enter, const IndexTest& found) {
    for (QModelIndex at = Following(model, from, enter); at.isValid();
         at = Following(model, at, enter)) {
        if (found(at)) {
            return at;
        }
    }
    return QModelIndex();
}

QModelIndex FindBefore(const QAbstractItemModel& model, const QModelIndex& from,
                       const IndexTest& enter, const IndexTest& found) {
    for (QModelIndex at = Preceding(model, from, enter); at.isValid();
         at = Preceding(model, at, enter)) {
        if (found(at)) {
            return at;
        }
    }
    return QModelIndex();
}
