// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// How the topic view's fields show a text and its changes.

inline constexpr const char* kFieldFontFamily = "Courier New";

// Deleted characters struck through in red, inserted ones underlined in blue.
inline QTextCharFormat DeletionFormat() {
    QTextCharFormat format;
    format.setFontStrikeOut(true);
    format.setForeground(QColor(255, 0, 0));
    return format;
}

inline QTextCharFormat InsertionFormat() {
    QTextCharFormat format;
    format.setFontUnderline(true);
    format.setForeground(QColor(0, 0, 255));
    return format;
}

// A difference the comparison's options set aside: grey and slanted, still
// struck through or underlined as a deletion or an insertion.
inline QTextCharFormat SetAsideFormat(QTextCharFormat format) {
    format.setForeground(QColor(128, 128, 128));
    format.setFontItalic(true);
    return format;
}

// Replaces the whole text of `edit` by what `fill` writes with the cursor it
// is given, and puts the field's cursor at the start.
//
// Laid out as it goes, a text of tens of thousands of formatted runs would
// take most of the time of showing it. With a null page size the document's
// layout only forgets the blocks an edit touches, and asking where a position
// is costs nothing; giving the size back lays out the text as a new one: the
// part in view at once, the rest a step at a time from the event loop, or as
// far as a position asked for. So the field's cursor is moved to the start
// before that, which from the end of the text would lay all of it out.
template <class Fill>
void RefillField(QTextEdit& edit, Fill fill) {
    QTextDocument* document = edit.document();
    const QSizeF pageSize = document->pageSize();
    document->setPageSize(QSizeF(0, 0));
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    fill(cursor);
    cursor.endEditBlock();
    edit.moveCursor(QTextCursor::Start);
    document->setPageSize(pageSize);
}

// Replaces the whole text of `edit`; every character gets the default format.
inline void SetFieldText(QTextEdit& edit, const QString& text) {
    RefillField(edit, [&text](QTextCursor& cursor) { cursor.insertText(text, QTextCharFormat()); });
}
