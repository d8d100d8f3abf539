// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <QScrollArea>
#include <QSize>

#include "compare/HelpDiff.h"
#include "session/ComparisonSession.h"
#include "viewer/TextChangePlaces.h"
#include "viewer/TextMap.h"

class QGroupBox;
class QRadioButton;
class QTextEdit;
class CHelpTextEdit;
class CSideBySideView;
namespace Ui {
class TopicForm;
}

// Control ids of the topic form (res/TopicForm.ui).
enum TopicFormControl {
    IDC_TOPIC_TITLE = 1007,
    IDC_TOPIC_TEXT = 1008,
    IDC_MODE_MERGE = 1009,
    IDC_MODE_OLD_TEXT = 1010,
    IDC_MODE_NEW_TEXT = 1011,
    IDC_MODE_GROUP = 1012,
    IDC_MODE_SIDE_BY_SIDE = 1013,
};
inline constexpr int kModeIds[] = {IDC_MODE_MERGE, IDC_MODE_OLD_TEXT, IDC_MODE_NEW_TEXT,
                                   IDC_MODE_SIDE_BY_SIDE};

// The right pane showing one topic: its title and text in read-only fields. A
// changed topic is shown merged, as the old text, as the new text, or with the
// old and the new text side by side, from the edit scripts of its record; any
// other topic plainly. The form scrolls when the pane is smaller than the
// form's own size; side by side, the two sides take the pane's whole width.
// A merged text copies as the new text, each other field as its own text.
class CTopicFormView : public QScrollArea {
    Q_OBJECT

public:
    // The fields' font: "Courier New" at 12 screen pixels.
    static constexpr int kFieldFontPixels = 12;
    // Space kept between the text field's bottom and the view's.
    static constexpr int kTextFieldMargin = 10;

    explicit CTopicFormView(QWidget* parent = nullptr);
    ~CTopicFormView() override;

    // Exactly one of them is not null: the scripts of a changed topic's title
    // and text, shown in `mode`, or another topic. Both must outlive the view.
    void ShowTopic(const CTopicDiff::Fields* pScripts, const IOLib::Topic* pTopic,
                   TopicMode mode = TopicMode::Merge);
    // Fills one field from one merged text in the given mode.
    void ShowScript(CHelpTextEdit& edit, const CEditScript& script, bool bMerge, bool bOldText);
    // A mode button was clicked: the fields show that mode, and ModeChosen tells.
    void OnModeChanged();
    // Shows a changed topic in a mode, as its button would. What the text
    // showed at its top stays at the top.
    void ShowMode(TopicMode mode);
    // Selects a changed place in the fields that show it, as the mode shows
    // it (merged; the deleted part in the old text, the inserted part in the
    // new one; both, side by side) and scrolls it into view; the other field
    // shows no selection.
    void SelectPlace(const CTopicPlace& place);
    // Selects a hit of a search in the field and text that show it, and
    // scrolls it into view.
    void SelectHit(const CTextHit& hit);
    // The changed places of a field (IDC_TOPIC_TITLE or _TEXT) while it shows
    // a merged text, as positions of its document, in order; else none.
    const std::vector<CTextPlace>& GetPlaces(int id) const;

    void SetFieldFont(int id);
    // The fields' font size in pixels (kFieldFontPixels at first).
    void SetFontPixels(int pixels);
    int GetFontPixels() const { return m_nFontPixels; }
    void CheckMode(int id);
    int GetMode() const;
    void EnableModes(bool enable);

    QTextEdit* GetField(int id) const;
    QRadioButton* GetModeButton(int id) const;
    QGroupBox* GetModeGroup() const { return m_wndMode; }
    // The old and new text side by side; null until that mode is first shown.
    CSideBySideView* GetSideBySide() const { return m_pSide; }

signals:
    // Ctrl+wheel over the view asks its window to zoom by this many steps.
    void ZoomRequested(int steps);
    // The user chose a mode with its button.
    void ModeChosen(TopicMode mode);

protected:
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DoDataExchange();
    void ShowCheckedMode();
    void OnSize();
    // The text's byte shown at the top of the text field, of the new text
    // where it shows, else of the old; and scrolling it back to the top.
    std::pair<TextSide, std::uint32_t> TopOfText() const;
    void ScrollToTop(std::pair<TextSide, std::uint32_t> top);
    QTextEdit* ShownText(TextSide side) const;
    const CTextMap& ShownMap(int field, TextSide side) const;

    std::unique_ptr<Ui::TopicForm> m_ui;
    QWidget* m_pForm = nullptr;  // owned by the scroll area
    QSize m_templateSize;        // the form's size as designed
    QGroupBox* m_wndMode = nullptr;
    CHelpTextEdit* m_editText = nullptr;
    CHelpTextEdit* m_editTitle = nullptr;
    CSideBySideView* m_pSide = nullptr;              // a child of the form
    const CTopicDiff::Fields* m_pScripts = nullptr;  // not owned
    std::vector<CTextPlace> m_aTitlePlaces;
    std::vector<CTextPlace> m_aTextPlaces;
    CTextMap m_maps[TOPIC_FIELD_COUNT];  // of the title and the text as they show
    int m_nFontPixels = kFieldFontPixels;
    int m_nWheelDelta = 0;     // wheel turns short of one step
    bool m_bChecking = false;  // while the view checks a mode's button itself
};
