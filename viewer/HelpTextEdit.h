// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QTextEdit>

// A read-only field of the topic view whose copied text may differ from what
// it shows: a merged text copies as the new text, without the deleted
// characters and the signs of changed line breaks.
class CHelpTextEdit : public QTextEdit {
    Q_OBJECT

public:
    // The text to copy for the document's positions [start, end); without one
    // the field copies what it shows.
    using CopySource = std::function<QString(int start, int end)>;

    explicit CHelpTextEdit(QWidget* parent = nullptr) : QTextEdit(parent) {}

    void SetCopySource(CopySource source) { m_copySource = std::move(source); }
    // Blocks (by number) filled with a colour from their top to the next
    // block's, whatever their own lines' height: the bands of nothing that
    // face the other side's lines in the side-by-side view.
    void SetBands(std::vector<int> blocks, QColor color);
    const std::vector<int>& GetBands() const { return m_bands; }

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    CopySource m_copySource;
    std::vector<int> m_bands;
    QColor m_bandColor;
};
