// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/SideBySideView.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QGridLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimer>

#include "viewer/FieldFill.h"
#include "viewer/HelpText.h"
#include "viewer/HelpTextEdit.h"
#include "viewer/MergedText.h"

namespace {

// The one-line title fields are as high as the topic form's title field.
constexpr int kTitleHeight = 26;
// The band that faces a line of the other side.
const QColor kBandColor(224, 224, 224);

const char* const kTitleNames[] = {"Заголовок (исходный вариант)",
                                   "Заголовок (окончательный вариант)"};
const char* const kTextNames[] = {"Текст (исходный вариант)", "Текст (окончательный вариант)"};

std::string_view TextOf(const CEditScript& script, TextSide side) {
    return side == TEXT_OLD ? script.OldText() : script.NewText();
}

// The kind of run that changes a side: deletions the old text, insertions the new.
EditKind ChangeOf(TextSide side) {
    return side == TEXT_OLD ? EditKind::Deletion : EditKind::Insertion;
}

std::uint32_t StartOf(const CEditRun& run, TextSide side) {
    return side == TEXT_OLD ? run.oldStart : run.newStart;
}

QTextCharFormat ChangeFormat(TextSide side) {
    return side == TEXT_OLD ? DeletionFormat() : InsertionFormat();
}

// The sign that shows a changed line break (see MergedText.h).
QChar SignOf(std::string_view lineBreak) {
    if (lineBreak == "\r\n") {
        return QChar(kBreakSign);
    }
    return QChar(lineBreak == "\r" ? kReturnSign : kLineFeedSign);
}

CHelpTextEdit* MakeField(QWidget* parent, const char* name, bool oneLine) {
    auto* field = new CHelpTextEdit(parent);
    field->setReadOnly(true);
    field->setAcceptRichText(false);
    field->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    field->setTabChangesFocus(true);
    field->document()->setUndoRedoEnabled(false);
    field->setAccessibleName(QString::fromUtf8(name));
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (oneLine) {
        field->setLineWrapMode(QTextEdit::NoWrap);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setFixedHeight(kTitleHeight);
    } else {
        field->setLineWrapMode(QTextEdit::WidgetWidth);
        // Always there, so that the width the rows are measured at stays.
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    return field;
}

// Formats a side's changed runs in a field whose document `map` describes.
void FormatChanges(QTextCursor& cursor, const CEditScript& script, TextSide side,
                   const CTextMap& map) {
    const QTextCharFormat format = ChangeFormat(side);
    const QTextCharFormat setAside = SetAsideFormat(format);
    for (const CEditRun& run : script.Runs()) {
        if (run.kind != ChangeOf(side)) {
            continue;
        }
        const std::uint32_t start = StartOf(run, side);
        const auto [from, to] = map.RangeOf(side, start, start + run.length);
        if (from != to) {
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(run.minor ? setAside : format);
        }
    }
}

}  // namespace

CSideBySideView::CSideBySideView(QWidget* parent) : QWidget(parent), m_pAlign(new QTimer(this)) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const TextSide side : {TEXT_OLD, TEXT_NEW}) {
        m_titles[side] = MakeField(this, kTitleNames[side], true);
        m_texts[side] = MakeField(this, kTextNames[side], false);
        layout->addWidget(m_titles[side], 0, side);
        layout->addWidget(m_texts[side], 1, side);
        layout->setColumnStretch(side, 1);
        m_texts[side]->viewport()->installEventFilter(this);
        QScrollBar* bar = m_texts[side]->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, [this, side] {
            if (!m_bFollowing) {
                m_lead = side;
                FollowScroll(side);
            }
        });
        connect(bar, &QScrollBar::rangeChanged, this, [this] { FollowScroll(m_lead); });
    }
    layout->setRowStretch(1, 1);
    // The tab order goes down the left side, then down the right one.
    setTabOrder(m_titles[TEXT_OLD], m_texts[TEXT_OLD]);
    setTabOrder(m_texts[TEXT_OLD], m_titles[TEXT_NEW]);
    setTabOrder(m_titles[TEXT_NEW], m_texts[TEXT_NEW]);
    m_pAlign->setSingleShot(true);
    m_pAlign->setInterval(0);
    connect(m_pAlign, &QTimer::timeout, this, &CSideBySideView::AlignRows);
}

CSideBySideView::~CSideBySideView() = default;

const CTextMap& CSideBySideView::GetMap(int field, TextSide side) const {
    return field == TOPIC_FIELD_TITLE ? m_titleMaps[side] : m_textMaps[side];
}

void CSideBySideView::SetFieldFont(const QFont& font) {
    for (QTextEdit* field : {m_titles[0], m_titles[1], m_texts[0], m_texts[1]}) {
        field->setFont(font);
        field->document()->setDefaultFont(font);
    }
    m_pAlign->start();
}

void CSideBySideView::ShowScripts(const CTopicDiff::Fields& scripts) {
    // The fields get their widths now, which the rows are measured at.
    layout()->activate();
    m_pScripts = &scripts;
    m_rows = SideBySideRows(scripts[TOPIC_FIELD_TEXT]);
    for (const TextSide side : {TEXT_OLD, TEXT_NEW}) {
        FillTitle(side);
        FillText(side);
        const CTextMap* title = &m_titleMaps[side];
        const CTextMap* text = &m_textMaps[side];
        m_titles[side]->SetCopySource(
            [title, side](int start, int end) { return title->TextIn(side, start, end); });
        m_texts[side]->SetCopySource(
            [text, side](int start, int end) { return text->TextIn(side, start, end); });
    }
    AlignRows();
}

void CSideBySideView::FillTitle(TextSide side) {
    const CEditScript& script = (*m_pScripts)[TOPIC_FIELD_TITLE];
    std::vector<int> positions;
    const QString text = DecodeFieldText(TextOf(script, side), &positions);
    m_titleMaps[side] = CTextMap::OfText(script, side, positions);
    RefillField(*m_titles[side], [&](QTextCursor& cursor) {
        cursor.insertText(text, QTextCharFormat());
        FormatChanges(cursor, script, side, m_titleMaps[side]);
    });
}

// One block per row: the side's line without its break, or nothing where the
// side has no line. A break that the script changed shows as its sign.
void CSideBySideView::FillText(TextSide side) {
    const CEditScript& script = (*m_pScripts)[TOPIC_FIELD_TEXT];
    const std::string_view text = TextOf(script, side);
    const std::vector<CTextLine>& lines = side == TEXT_OLD ? m_rows.oldLines : m_rows.newLines;
    std::vector<bool> changed(text.size(), false);
    for (const CEditRun& run : script.Runs()) {
        if (run.kind == ChangeOf(side)) {
            std::fill_n(changed.begin() + StartOf(run, side), run.length, true);
        }
    }
    CTextMap map(script.OldText(), script.NewText());
    QString shown;
    shown.reserve(static_cast<qsizetype>(text.size() + m_rows.rows.size()));
    std::vector<QString>& rowTexts = m_rowTexts[side];
    rowTexts.assign(m_rows.rows.size(), QString());
    std::vector<int> bands;
    const CTextLine* unshownBreak = nullptr;  // shown by the next row's separator
    const auto placeBreak = [&](int start, int end) {
        for (std::uint32_t byte = unshownBreak->breakStart; byte < unshownBreak->end; ++byte) {
            map.Place(side, byte, start, end);
        }
        unshownBreak = nullptr;
    };
    for (std::size_t row = 0; row < m_rows.rows.size(); ++row) {
        if (row > 0) {
            const auto separator = static_cast<int>(shown.size());
            if (unshownBreak) {
                placeBreak(separator, separator + 1);
            }
            shown += QChar('\n');
        }
        const int index = side == TEXT_OLD ? m_rows.rows[row].oldLine : m_rows.rows[row].newLine;
        if (index == kNoLine) {
            bands.push_back(static_cast<int>(row));
            continue;
        }
        const auto rowStart = static_cast<int>(shown.size());
        const CTextLine& line = lines[static_cast<std::size_t>(index)];
        for (std::uint32_t byte = line.start; byte < line.breakStart; ++byte) {
            const auto at = static_cast<int>(shown.size());
            map.Place(side, byte, at, at + 1);
            shown += DecodeHelpByte(text[byte]);
        }
        if (line.breakStart < line.end) {
            if (std::any_of(changed.begin() + line.breakStart, changed.begin() + line.end,
                            [](bool bit) { return bit; })) {
                const auto at = static_cast<int>(shown.size());
                shown += SignOf(text.substr(line.breakStart, line.end - line.breakStart));
                for (std::uint32_t byte = line.breakStart; byte < line.end; ++byte) {
                    map.Place(side, byte, at, at + 1);
                }
            } else {
                unshownBreak = &line;
            }
        }
        rowTexts[row] = shown.mid(rowStart);
    }
    if (unshownBreak) {
        placeBreak(static_cast<int>(shown.size()), static_cast<int>(shown.size()));
    }
    m_textMaps[side] = std::move(map);
    RefillField(*m_texts[side], [&](QTextCursor& cursor) {
        cursor.insertText(shown, QTextCharFormat());
        FormatChanges(cursor, script, side, m_textMaps[side]);
    });
    m_texts[side]->SetBands(std::move(bands), kBandColor);
}

std::vector<qreal> CSideBySideView::MeasureRows(TextSide side) const {
    const QTextDocument& document = *m_texts[side]->document();
    const qreal width = m_texts[side]->viewport()->width() - 2 * document.documentMargin();
    const QFont font = document.defaultFont();
    const QTextOption option = document.defaultTextOption();
    std::vector<qreal> heights(m_rows.rows.size(), 0);
    for (std::size_t row = 0; row < heights.size(); ++row) {
        const CSideRow& at = m_rows.rows[row];
        if ((side == TEXT_OLD ? at.oldLine : at.newLine) == kNoLine) {
            continue;
        }
        QTextLayout layout(m_rowTexts[side][row], font);
        layout.setTextOption(option);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            heights[row] += line.height();
        }
        layout.endLayout();
    }
    return heights;
}

// Each row as high as the higher of its two sides: the lower one gets the
// difference as space below it, a band the whole height. The heights are
// measured on the rows' texts rather than taken from the documents, which
// then lay themselves out once, the part in view first.
void CSideBySideView::AlignRows() {
    m_pAlign->stop();
    if (!m_pScripts) {
        return;
    }
    const std::vector<qreal> heights[2] = {MeasureRows(TEXT_OLD), MeasureRows(TEXT_NEW)};
    for (const TextSide side : {TEXT_OLD, TEXT_NEW}) {
        CHelpTextEdit& edit = *m_texts[side];
        QTextDocument& document = *edit.document();
        const QSizeF pageSize = document.pageSize();
        document.setPageSize(QSizeF(0, 0));  // no layout while the formats change
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        QTextBlock block = document.begin();
        qreal lastSpace = 0;
        for (std::size_t row = 0; row < m_rows.rows.size() && block.isValid(); ++row) {
            const CSideRow& at = m_rows.rows[row];
            const qreal height = std::max(heights[TEXT_OLD][row], heights[TEXT_NEW][row]);
            QTextBlockFormat format = block.blockFormat();
            if ((side == TEXT_OLD ? at.oldLine : at.newLine) == kNoLine) {
                format.setLineHeight(height, QTextBlockFormat::FixedHeight);
                lastSpace = 0;
            } else {
                lastSpace = height - heights[side][row];
                format.setBottomMargin(lastSpace);
            }
            if (format != block.blockFormat()) {
                cursor.setPosition(block.position());
                cursor.setBlockFormat(format);
            }
            block = block.next();
        }
        cursor.endEditBlock();
        // The document's height leaves out its last block's space below: it
        // goes below the frame of the whole text instead.
        QTextFrameFormat frame = document.rootFrame()->frameFormat();
        if (frame.bottomMargin() != document.documentMargin() + lastSpace) {
            frame.setBottomMargin(document.documentMargin() + lastSpace);
            document.rootFrame()->setFrameFormat(frame);
        }
        document.setPageSize(pageSize);
    }
}

bool CSideBySideView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        m_pAlign->start();  // the lines wrap anew
    }
    return QWidget::eventFilter(watched, event);
}

void CSideBySideView::FollowScroll(TextSide lead) {
    m_bFollowing = true;
    const TextSide other = lead == TEXT_OLD ? TEXT_NEW : TEXT_OLD;
    m_texts[other]->verticalScrollBar()->setValue(m_texts[lead]->verticalScrollBar()->value());
    m_bFollowing = false;
}

void CSideBySideView::Select(int field, TextSide side, std::uint32_t first, std::uint32_t last) {
    CHelpTextEdit* edit = field == TOPIC_FIELD_TITLE ? m_titles[side] : m_texts[side];
    for (QTextEdit* other : field == TOPIC_FIELD_TITLE ? m_texts : m_titles) {
        other->moveCursor(QTextCursor::Start);
    }
    const auto [start, end] = GetMap(field, side).RangeOf(side, first, last);
    QTextCursor cursor(edit->document());
    cursor.setPosition(end);
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    if (field == TOPIC_FIELD_TEXT) {
        m_lead = side;
        FollowScroll(side);
    }
}
