// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QString>
#include <QWidget>

#include "compare/HelpDiff.h"
#include "session/SideBySideRows.h"
#include "viewer/TextMap.h"

class QFont;
class QTimer;
class CHelpTextEdit;

// A changed topic's old and new text side by side ("Рядом"): the old title and
// text on the left, the new ones on the right, each text wrapped to its half
// of the width. The texts stand in rows (session/SideBySideRows.h): a line and
// its changed counterpart on one row, a line of one side facing a grey band;
// the rows of both sides are made equally high, so that they line up, and
// both sides scroll together, by the scroll bars, the wheel or the keys.
// Deleted characters are struck through in red on the left, inserted ones
// underlined in blue on the right; a changed line break shows its sign.
class CSideBySideView : public QWidget {
    Q_OBJECT

public:
    explicit CSideBySideView(QWidget* parent = nullptr);
    ~CSideBySideView() override;

    // Shows the scripts of a changed topic's title and text; they must outlive
    // their showing.
    void ShowScripts(const CTopicDiff::Fields& scripts);
    void SetFieldFont(const QFont& font);

    // The fields of a side: its title (one line) and its text.
    CHelpTextEdit* GetTitle(TextSide side) const { return m_titles[side]; }
    CHelpTextEdit* GetText(TextSide side) const { return m_texts[side]; }
    // Where a side's bytes of a field (TOPIC_FIELD_*) stand in its document.
    const CTextMap& GetMap(int field, TextSide side) const;
    const CSideBySide& GetRows() const { return m_rows; }

    // Selects bytes [first, last) of a side of a field and scrolls them into
    // view, both sides with it; the fields of the other field show no selection.
    void Select(int field, TextSide side, std::uint32_t first, std::uint32_t last);
    // Lines the rows of both sides up now, rather than once the event loop
    // runs after a change of width or font.
    void AlignRows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillTitle(TextSide side);
    void FillText(TextSide side);
    void FollowScroll(TextSide lead);
    // The height of each row's line of a side at the field's width, as the
    // document lays its blocks out (a band: none).
    std::vector<qreal> MeasureRows(TextSide side) const;

    CHelpTextEdit* m_titles[2] = {};
    CHelpTextEdit* m_texts[2] = {};
    CTextMap m_titleMaps[2];
    CTextMap m_textMaps[2];
    CSideBySide m_rows;
    std::vector<QString> m_rowTexts[2];              // what each row's block shows, for measuring
    const CTopicDiff::Fields* m_pScripts = nullptr;  // not owned
    QTimer* m_pAlign = nullptr;
    TextSide m_lead = TEXT_NEW;  // the side scrolled last, which the other follows
    bool m_bFollowing = false;
};
