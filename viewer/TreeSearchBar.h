// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "session/TreeSearch.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

// The find field over the tree: what to find and where (the labels, or also
// the titles and texts), the way to the next and the previous match, and what
// was found. Typing asks for a search a moment after the last key; Enter at once.

// The query for a text as typed: each character as a byte whose character it
// equals ignoring case, as Unicode folds case (the zero byte as the symbol for
// null, U+2400, that the views show); a character that no byte shows can match
// nothing.
CSearchQuery SearchQueryOf(const QString& text, SearchScope scope);

class CTreeSearchBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTypingPauseMs = 250;

    explicit CTreeSearchBar(QWidget* parent = nullptr);

    // Shows the bar and puts the keyboard into its field, its text selected;
    // a text kept from before searches again.
    void Open();
    QString GetText() const;
    SearchScope GetScope() const;
    // What to find: the text in Windows-1251, ignoring case, and where.
    CSearchQuery GetQuery() const;
    // "Найдено: 3", "Не найдено" or nothing.
    void ShowFound(std::size_t matches, bool searched);

    QLineEdit* GetField() const { return m_pField; }
    QCheckBox* GetTextsOption() const { return m_pTexts; }
    QAction* GetNextAction() const { return m_pNext; }
    QAction* GetPreviousAction() const { return m_pPrevious; }
    QLabel* GetFoundLabel() const { return m_pFound; }
    // Runs a search asked for by typing now rather than after the pause.
    void Flush();
    // Hides the bar and ends the search, as Esc or its close button do.
    void Close();

signals:
    // The text or the scope changed: search again (an empty text ends the search).
    void SearchChanged();
    void FindNext(bool forward);
    // The bar was closed: the search ends.
    void Closed();

private:
    QLineEdit* m_pField;
    QCheckBox* m_pTexts;
    QLabel* m_pFound;
    QAction* m_pNext;
    QAction* m_pPrevious;
    QTimer* m_pPause;
};
