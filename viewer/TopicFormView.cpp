// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/TopicFormView.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <QEvent>
#include <QFont>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QWheelEvent>

#include "textdiff/ChangePlaces.h"
#include "ui_TopicForm.h"
#include "viewer/FieldFill.h"
#include "viewer/HelpText.h"
#include "viewer/HelpTextEdit.h"
#include "viewer/MergedText.h"
#include "viewer/SideBySideView.h"

namespace {

// The form's margins around the side-by-side view, as around its own fields.
constexpr int kSideMargin = 11;

}  // namespace

namespace {

TopicMode ModeOf(int id) {
    switch (id) {
        case IDC_MODE_OLD_TEXT:
            return TopicMode::OldText;
        case IDC_MODE_NEW_TEXT:
            return TopicMode::NewText;
        case IDC_MODE_SIDE_BY_SIDE:
            return TopicMode::SideBySide;
        default:
            return TopicMode::Merge;
    }
}

int IdOf(TopicMode mode) {
    switch (mode) {
        case TopicMode::OldText:
            return IDC_MODE_OLD_TEXT;
        case TopicMode::NewText:
            return IDC_MODE_NEW_TEXT;
        case TopicMode::SideBySide:
            return IDC_MODE_SIDE_BY_SIDE;
        case TopicMode::Merge:
            break;
    }
    return IDC_MODE_MERGE;
}

}  // namespace

CTopicFormView::CTopicFormView(QWidget* parent)
    : QScrollArea(parent), m_ui(std::make_unique<Ui::TopicForm>()), m_pForm(new QWidget) {
    m_ui->setupUi(m_pForm);
    m_templateSize = m_pForm->size();
    setFrameShape(QFrame::NoFrame);
    // Only the fields and the mode buttons take the focus, in the form's order.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setWidget(m_pForm);
    DoDataExchange();
    SetFieldFont(IDC_TOPIC_TITLE);
    SetFieldFont(IDC_TOPIC_TEXT);
    m_editTitle->document()->setUndoRedoEnabled(false);
    m_editTitle->setTabChangesFocus(true);
    m_editText->setTabChangesFocus(true);
    m_editText->document()->setUndoRedoEnabled(false);
    m_editTitle->setAccessibleName(QString::fromUtf8("Заголовок"));
    m_editText->setAccessibleName(QString::fromUtf8("Текст"));
    for (const int id : kModeIds) {
        // Checked in any way (a click, the keys, assistive technology's
        // action), but not by the view itself.
        connect(GetModeButton(id), &QRadioButton::toggled, this, [this](bool checked) {
            if (checked && !m_bChecking) {
                OnModeChanged();
            }
        });
    }
    // Ctrl+wheel zooms the text of the whole window, not one field's.
    for (QWidget* watched : {static_cast<QWidget*>(m_editTitle->viewport()),
                             static_cast<QWidget*>(m_editText->viewport()), m_pForm}) {
        watched->installEventFilter(this);
    }
}

CTopicFormView::~CTopicFormView() = default;

void CTopicFormView::DoDataExchange() {
    m_wndMode = m_ui->modeGroup;
    m_editText = m_ui->textEdit;
    m_editTitle = m_ui->titleEdit;
}

QTextEdit* CTopicFormView::GetField(int id) const {
    switch (id) {
        case IDC_TOPIC_TITLE:
            return m_editTitle;
        case IDC_TOPIC_TEXT:
            return m_editText;
        default:
            return nullptr;
    }
}

QRadioButton* CTopicFormView::GetModeButton(int id) const {
    switch (id) {
        case IDC_MODE_MERGE:
            return m_ui->mergeRadio;
        case IDC_MODE_OLD_TEXT:
            return m_ui->oldTextRadio;
        case IDC_MODE_NEW_TEXT:
            return m_ui->newTextRadio;
        case IDC_MODE_SIDE_BY_SIDE:
            return m_ui->sideRadio;
        default:
            return nullptr;
    }
}

void CTopicFormView::SetFontPixels(int pixels) {
    m_nFontPixels = std::max(1, pixels);
    SetFieldFont(IDC_TOPIC_TITLE);
    SetFieldFont(IDC_TOPIC_TEXT);
}

bool CTopicFormView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            m_nWheelDelta += wheel->angleDelta().y();
            const int steps = m_nWheelDelta / QWheelEvent::DefaultDeltasPerStep;
            m_nWheelDelta -= steps * QWheelEvent::DefaultDeltasPerStep;
            if (steps != 0) {
                emit ZoomRequested(steps);
            }
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void CTopicFormView::SetFieldFont(int id) {
    QTextEdit* field = GetField(id);
    if (!field) {
        return;
    }
    QFont font(QString::fromUtf8(kFieldFontFamily));
    font.setPixelSize(m_nFontPixels);
    field->setFont(font);
    field->document()->setDefaultFont(font);
    if (m_pSide && id == IDC_TOPIC_TEXT) {
        m_pSide->SetFieldFont(font);
    }
}

void CTopicFormView::CheckMode(int id) {
    if (QRadioButton* button = GetModeButton(id)) {
        m_bChecking = true;
        button->setChecked(true);
        m_bChecking = false;
    }
}

int CTopicFormView::GetMode() const {
    for (const int id : kModeIds) {
        if (GetModeButton(id)->isChecked()) {
            return id;
        }
    }
    return 0;
}

void CTopicFormView::EnableModes(bool enable) {
    m_wndMode->setEnabled(enable);
    for (const int id : kModeIds) {
        GetModeButton(id)->setEnabled(enable);
    }
}

const std::vector<CTextPlace>& CTopicFormView::GetPlaces(int id) const {
    return id == IDC_TOPIC_TITLE ? m_aTitlePlaces : m_aTextPlaces;
}

void CTopicFormView::ShowTopic(const CTopicDiff::Fields* pScripts, const IOLib::Topic* pTopic,
                               TopicMode mode) {
    if (pScripts) {
        m_pScripts = pScripts;
        EnableModes(true);
        // A new topic starts at its top, whatever the fields showed before.
        for (QTextEdit* field :
             {static_cast<QTextEdit*>(m_editTitle), static_cast<QTextEdit*>(m_editText)}) {
            field->clear();
        }
        if (m_pSide) {
            m_pSide->hide();
        }
        CheckMode(IdOf(mode));
        ShowCheckedMode();
        return;
    }
    m_aTitlePlaces.clear();
    m_aTextPlaces.clear();
    CheckMode(IDC_MODE_OLD_TEXT);
    EnableModes(false);
    for (const int field : {TOPIC_FIELD_TITLE, TOPIC_FIELD_TEXT}) {
        CHelpTextEdit& edit = field == TOPIC_FIELD_TITLE ? *m_editTitle : *m_editText;
        const std::string_view text = !pTopic                      ? std::string_view()
                                      : field == TOPIC_FIELD_TITLE ? pTopic->title.View()
                                                                   : pTopic->text.View();
        std::vector<int> positions;
        SetFieldText(edit, DecodeFieldText(text, &positions));
        m_maps[field] = CTextMap::OfPlain(text, positions);
        edit.SetCopySource(nullptr);
    }
}

void CTopicFormView::ShowScript(CHelpTextEdit& edit, const CEditScript& script, bool bMerge,
                                bool bOldText) {
    const bool title = &edit == m_editTitle;
    std::vector<CTextPlace>& places = title ? m_aTitlePlaces : m_aTextPlaces;
    CTextMap& map = m_maps[title ? TOPIC_FIELD_TITLE : TOPIC_FIELD_TEXT];
    places.clear();
    std::vector<int> positions;
    if (!bMerge) {
        const TextSide side = bOldText ? TEXT_OLD : TEXT_NEW;
        SetFieldText(edit,
                     DecodeFieldText(bOldText ? script.OldText() : script.NewText(), &positions));
        map = CTextMap::OfText(script, side, positions);
        edit.SetCopySource(
            [&map, side](int start, int end) { return map.TextIn(side, start, end); });
        return;
    }
    // Merged, every deleted or inserted line break shows (see DecodeMergedText);
    // it copies as the new text.
    const QString text = DecodeMergedText(script, positions);
    map = CTextMap::OfMerged(script, positions);
    edit.SetCopySource([&map](int start, int end) { return map.TextIn(TEXT_NEW, start, end); });
    const QTextCharFormat deletion = DeletionFormat();
    const QTextCharFormat insertion = InsertionFormat();
    const QTextCharFormat minorDeletion = SetAsideFormat(deletion);
    const QTextCharFormat minorInsertion = SetAsideFormat(insertion);
    RefillField(edit, [&](QTextCursor& cursor) {
        cursor.insertText(text, QTextCharFormat());
        std::size_t start = 0;
        for (const CEditRun& run : script.Runs()) {
            const std::size_t end = start + run.length;
            if (run.IsChange() && positions[start] != positions[end]) {
                cursor.setPosition(positions[start]);
                cursor.setPosition(positions[end], QTextCursor::KeepAnchor);
                const bool deleted = run.kind == EditKind::Deletion;
                cursor.mergeCharFormat(run.minor ? (deleted ? minorDeletion : minorInsertion)
                                                 : (deleted ? deletion : insertion));
            }
            start = end;
        }
    });
    for (const CChangePlace& place : ChangePlaces(script)) {
        places.push_back(CTextPlace{positions[place.mergedStart], positions[place.mergedEnd]});
    }
}

void CTopicFormView::OnModeChanged() {
    if (!m_pScripts) {
        return;  // the buttons are disabled while no changed topic is shown
    }
    ShowCheckedMode();
    emit ModeChosen(ModeOf(GetMode()));
}

void CTopicFormView::ShowMode(TopicMode mode) {
    if (!m_pScripts || GetMode() == IdOf(mode)) {
        return;
    }
    CheckMode(IdOf(mode));
    ShowCheckedMode();
}

QTextEdit* CTopicFormView::ShownText(TextSide side) const {
    if (m_pSide && !m_pSide->isHidden()) {
        return m_pSide->GetText(side);
    }
    return m_editText;
}

const CTextMap& CTopicFormView::ShownMap(int field, TextSide side) const {
    if (m_pSide && !m_pSide->isHidden()) {
        return m_pSide->GetMap(field, side);
    }
    return m_maps[field];
}

// The line at the top is the first one whole in view: just below the margin
// that a text scrolled to its start keeps above its first line.
std::pair<TextSide, std::uint32_t> CTopicFormView::TopOfText() const {
    const QTextEdit* text = ShownText(TEXT_NEW);
    const QPoint below(0, static_cast<int>(text->document()->documentMargin()) + 1);
    const int top = text->cursorForPosition(below).position();
    const CEditScript& script = (*m_pScripts)[TOPIC_FIELD_TEXT];
    std::uint32_t newByte = ShownMap(TOPIC_FIELD_TEXT, TEXT_NEW).ByteAt(TEXT_NEW, top);
    if (newByte < script.NewText().size()) {
        return {TEXT_NEW, newByte};
    }
    const QTextEdit* oldText = ShownText(TEXT_OLD);
    const int oldTop = oldText->cursorForPosition(below).position();
    return {TEXT_OLD, ShownMap(TOPIC_FIELD_TEXT, TEXT_OLD).ByteAt(TEXT_OLD, oldTop)};
}

// The line that held the byte comes to the top, or as near as the text allows;
// in a mode that does not show that text, the place it had in the other.
void CTopicFormView::ScrollToTop(std::pair<TextSide, std::uint32_t> top) {
    const CEditScript& script = (*m_pScripts)[TOPIC_FIELD_TEXT];
    TextSide side = top.first;
    std::uint32_t byte = top.second;
    const TextSide other = side == TEXT_OLD ? TEXT_NEW : TEXT_OLD;
    if (!ShownMap(TOPIC_FIELD_TEXT, side).Shows(side, byte) &&
        ShownMap(TOPIC_FIELD_TEXT, other).Shows(other, 0)) {
        // The same place in the other text: the bytes the script kept before it.
        std::uint32_t counterpart = 0;
        for (const CEditRun& run : script.Runs()) {
            const std::uint32_t start = side == TEXT_OLD ? run.oldStart : run.newStart;
            if (start > byte) {
                break;
            }
            const std::uint32_t otherStart = side == TEXT_OLD ? run.newStart : run.oldStart;
            counterpart = run.kind == EditKind::Copy
                              ? otherStart + std::min(run.length, byte - start)
                              : otherStart;
        }
        side = other;
        byte = counterpart;
    }
    QTextEdit* text = ShownText(side);
    const int position = ShownMap(TOPIC_FIELD_TEXT, side).RangeOf(side, byte, byte + 1).first;
    QScrollBar* bar = text->verticalScrollBar();
    QTextCursor cursor(text->document());
    cursor.setPosition(position);
    // The line's top just below the document's margin, as the first line
    // stands at the top of a text scrolled to its start.
    const int value = bar->value() + text->cursorRect(cursor).top() -
                      static_cast<int>(text->document()->documentMargin());
    bar->setValue(value);
    if (bar->value() != value) {
        // The text is laid out only so far yet: the rest follows from the
        // event loop, and the scroll bar's range with it.
        auto* waiting = new QObject(bar);
        connect(bar, &QScrollBar::rangeChanged, waiting, [bar, value, waiting] {
            if (bar->maximum() >= value) {
                bar->setValue(value);
                waiting->deleteLater();
            }
        });
        connect(this, &CTopicFormView::ModeChosen, waiting, &QObject::deleteLater);
    }
}

void CTopicFormView::ShowCheckedMode() {
    const int mode = GetMode();
    const bool hadText = !m_editText->document()->isEmpty() || (m_pSide && !m_pSide->isHidden());
    const std::pair<TextSide, std::uint32_t> top =
        hadText ? TopOfText() : std::pair<TextSide, std::uint32_t>{TEXT_NEW, 0};
    if (mode == IDC_MODE_SIDE_BY_SIDE) {
        if (!m_pSide) {
            m_pSide = new CSideBySideView(m_pForm);
            QFont font(QString::fromUtf8(kFieldFontFamily));
            font.setPixelSize(m_nFontPixels);
            m_pSide->SetFieldFont(font);
            for (const TextSide side : {TEXT_OLD, TEXT_NEW}) {
                m_pSide->GetText(side)->viewport()->installEventFilter(this);
                m_pSide->GetTitle(side)->viewport()->installEventFilter(this);
            }
        }
        m_aTitlePlaces.clear();
        m_aTextPlaces.clear();
        m_editTitle->hide();
        m_editText->hide();
        m_pSide->show();
        OnSize();
        m_pSide->ShowScripts(*m_pScripts);
    } else {
        if (m_pSide) {
            m_pSide->hide();
        }
        m_editTitle->show();
        m_editText->show();
        OnSize();
        const bool bMerge = mode == IDC_MODE_MERGE;
        const bool bOldText = mode == IDC_MODE_OLD_TEXT;
        ShowScript(*m_editTitle, (*m_pScripts)[TOPIC_FIELD_TITLE], bMerge, bOldText);
        ShowScript(*m_editText, (*m_pScripts)[TOPIC_FIELD_TEXT], bMerge, bOldText);
    }
    if (hadText) {
        ScrollToTop(top);
    }
}

void CTopicFormView::SelectPlace(const CTopicPlace& place) {
    if (!m_pScripts) {
        return;
    }
    const CEditScript& script = (*m_pScripts)[place.field];
    const std::vector<CEditRun>& runs = script.Runs();
    if (place.place.firstRun >= place.place.endRun || place.place.endRun > runs.size()) {
        return;
    }
    const CEditRun& first = runs[place.place.firstRun];
    const CEditRun& last = runs[place.place.endRun - 1];
    const std::uint32_t bytes[2][2] = {{first.oldStart, last.OldEnd()},
                                       {first.newStart, last.NewEnd()}};
    const int mode = GetMode();
    if (mode == IDC_MODE_SIDE_BY_SIDE && m_pSide) {
        for (const TextSide side : {TEXT_OLD, TEXT_NEW}) {
            m_pSide->Select(place.field, side, bytes[side][0], bytes[side][1]);
        }
        return;
    }
    CHelpTextEdit* edit = place.field == TOPIC_FIELD_TITLE ? m_editTitle : m_editText;
    (edit == m_editTitle ? m_editText : m_editTitle)->moveCursor(QTextCursor::Start);
    const CTextMap& map = m_maps[place.field];
    CTextPlace shown;
    if (mode == IDC_MODE_MERGE) {
        const std::vector<CTextPlace>& places =
            place.field == TOPIC_FIELD_TITLE ? m_aTitlePlaces : m_aTextPlaces;
        if (place.index >= places.size()) {
            return;
        }
        shown = places[place.index];
    } else {
        const TextSide side = mode == IDC_MODE_OLD_TEXT ? TEXT_OLD : TEXT_NEW;
        const auto [start, end] = map.RangeOf(side, bytes[side][0], bytes[side][1]);
        shown = CTextPlace{start, end};
    }
    ::SelectPlace(*edit, shown);
}

void CTopicFormView::SelectHit(const CTextHit& hit) {
    const TextSide side = hit.inNew ? TEXT_NEW : TEXT_OLD;
    if (m_pSide && !m_pSide->isHidden()) {
        m_pSide->Select(hit.field, side, hit.start, hit.end);
        return;
    }
    CHelpTextEdit* edit = hit.field == TOPIC_FIELD_TITLE ? m_editTitle : m_editText;
    (edit == m_editTitle ? m_editText : m_editTitle)->moveCursor(QTextCursor::Start);
    const auto [start, end] = m_maps[hit.field].RangeOf(side, hit.start, hit.end);
    ::SelectPlace(*edit, CTextPlace{start, end});
}

bool CTopicFormView::viewportEvent(QEvent* event) {
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        OnSize();
    }
    return handled;
}

// The text field follows the visible height, keeping its margin to the bottom;
// when the pane is too low for that, the field keeps its height. The form is
// never smaller than designed, nor than its text field needs, and scrolls then.
void CTopicFormView::OnSize() {
    const QSize client = viewport()->size();
    if (m_pSide && !m_pSide->isHidden()) {
        // Side by side: the whole width, as low as the text field would be.
        const QRect modes = GetModeButton(IDC_MODE_SIDE_BY_SIDE)->geometry();
        const int width = std::max(client.width(), modes.right() + 1 + kSideMargin);
        const int top = m_editTitle->geometry().top();
        const int height = std::max(m_templateSize.height() - kTextFieldMargin,
                                    client.height() - kTextFieldMargin) -
                           top;
        m_pSide->setGeometry(kSideMargin, top, width - 2 * kSideMargin, height);
        m_pForm->resize(width, std::max(client.height(), top + height + kTextFieldMargin));
        return;
    }
    const QRect field = m_editText->geometry();
    const int height = client.height() - kTextFieldMargin - field.top();
    if (height >= 0) {
        m_editText->setGeometry(field.left(), field.top(), field.width(), height);
    }
    const int formHeight = std::max({client.height(), m_templateSize.height(),
                                     m_editText->geometry().bottom() + 1 + kTextFieldMargin});
    m_pForm->resize(std::max(client.width(), m_templateSize.width()), formHeight);
}
