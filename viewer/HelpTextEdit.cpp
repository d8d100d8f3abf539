// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/HelpTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

QMimeData* CHelpTextEdit::createMimeDataFromSelection() const {
    if (!m_copySource) {
        return QTextEdit::createMimeDataFromSelection();
    }
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(m_copySource(cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}

void CHelpTextEdit::SetBands(std::vector<int> blocks, QColor color) {
    m_bands = std::move(blocks);
    m_bandColor = color;
    viewport()->update();
}

// The bands go under the text, which is drawn over them.
void CHelpTextEdit::paintEvent(QPaintEvent* event) {
    if (!m_bands.empty()) {
        QPainter painter(viewport());
        const QTextDocument& text = *document();
        QAbstractTextDocumentLayout& layout = *text.documentLayout();
        const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        const qreal width = viewport()->width();
        for (const int number : m_bands) {
            const QTextBlock block = text.findBlockByNumber(number);
            if (!block.isValid()) {
                continue;
            }
            const qreal top = layout.blockBoundingRect(block).top();
            const QTextBlock next = block.next();
            const qreal bottom = next.isValid() ? layout.blockBoundingRect(next).top()
                                                : layout.documentSize().height();
            const QRectF band(QPointF(0, top) + offset, QSizeF(width, bottom - top));
            if (band.intersects(event->rect())) {
                painter.fillRect(band, m_bandColor);
            }
        }
    }
    QTextEdit::paintEvent(event);
}
