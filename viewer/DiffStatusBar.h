// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStatusBar>

#include "compare/DiffCounts.h"
#include "session/MoveCounts.h"

class QLabel;

// The comparison window's status bar: a message (the end of the changes, what
// a search found), the counts below the selected folder, and the totals of
// the comparison. Every text is a label, so that assistive technology reads it
// whole; a text with no room for all of it ends in "…" and has it in its tooltip.
class CDiffStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit CDiffStatusBar(QWidget* parent = nullptr);

    // "Изменено тем: 12, удалено: 3, добавлено: 5; папок удалено: 1, добавлено: 2".
    static QString CountsText(const CDiffCounts& counts);
    // With the moves shown: "Изменено тем: 12, удалено: 1, добавлено: 3,
    // перемещено: 2; папок удалено: 1, добавлено: 1, перемещено: 1".
    static QString CountsText(const CMoveCountsOf& counts);
    // The totals, or "Файлы совпадают" when the files do not differ.
    static QString TotalsText(const CDiffCounts& totals, bool differs);
    static QString TotalsText(const CMoveCountsOf& totals, bool differs);
    // "В этой папке изменено тем: 2, удалено папок: 1": the counts that are not 0.
    static QString BelowText(const CDiffCounts& below);
    static QString BelowText(const CMoveCountsOf& below);

    void SetTotals(const CDiffCounts& totals, bool differs);
    void SetTotals(const CMoveCountsOf& totals, bool differs);
    // The counts below a selected folder; nothing while no folder is selected.
    void ShowBelow(const CDiffCounts& below);
    void ShowBelow(const CMoveCountsOf& below);
    void HideBelow();
    // The selected item's place: its path, a topic's whole title in the
    // place of its label; nothing while no item is selected.
    void ShowItem(const QString& text);
    void HideItem();
    // "Изменённых мест: 5": the changed places of the topic shown; none
    // while no changed topic is.
    static QString PlacesText(std::size_t places);
    // At a place: "Место 2 из 5. Удалено: «а»; вставлено: «б»", each part
    // cut short after kQuotedCharacters with "…", its line breaks as "↵".
    static constexpr int kQuotedCharacters = 60;
    static QString PlaceText(std::size_t place, std::size_t places, const QString& deleted,
                             const QString& inserted);
    void ShowPlaces(const QString& text);
    void ShowPlaces(std::size_t places);
    void HidePlaces();
    void ShowNote(const QString& text);
    void ClearNote();

    // A label for the left of the bar, which ends its text with "…" where it
    // has no room for all of it.
    static QLabel* MakeElidedLabel(QWidget* parent);

    QLabel* GetNoteLabel() const { return m_pNote; }
    QLabel* GetItemLabel() const { return m_pItem; }
    QLabel* GetBelowLabel() const { return m_pBelow; }
    QLabel* GetPlacesLabel() const { return m_pPlaces; }
    QLabel* GetTotalsLabel() const { return m_pTotals; }

protected:
    bool event(QEvent* event) override;

private:
    void FitTexts();
    void SetTotalsText(const QString& text);
    void ShowBelowText(const QString& text);

    QLabel* m_pNote;
    QLabel* m_pItem;
    QLabel* m_pBelow;
    QLabel* m_pPlaces;
    QLabel* m_pTotals;
};
