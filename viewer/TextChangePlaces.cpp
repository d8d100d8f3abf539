// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/TextChangePlaces.h"

#include <QTextCursor>
#include <QTextEdit>

void SelectPlace(QTextEdit& edit, const CTextPlace& place) {
    QTextCursor cursor(edit.document());
    cursor.setPosition(place.end);
    cursor.setPosition(place.start, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
}
