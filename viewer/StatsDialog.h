// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "segments/WordBands.h"
#include "session/ComparisonSession.h"

class QLabel;
class QTableWidget;

// "Статистика": the words of the new release by how alike each of its
// segments is to the old one, in the bands of translation tools, with the
// segments and the words deleted, for the whole comparison or one folder.
class CStatsDialog : public QDialog {
    Q_OBJECT

public:
    CStatsDialog(const CWordCounts& counts, const QString& scope, QWidget* parent = nullptr);

    // The counts of the folder the session has current, or of the whole
    // comparison when the current item is no folder, in a dialog of their
    // own. Lets a diff's failure through (std::bad_alloc).
    static CStatsDialog* ForSession(const CComparisonSession& session, QWidget* parent);

    QTableWidget* GetTable() const { return m_pTable; }
    QLabel* GetScopeLabel() const { return m_pScope; }

    // Rows of the table: the bands, the whole new release, the deleted words.
    static constexpr int kTotalRow = static_cast<int>(kWordBandCount);
    static constexpr int kDeletedRow = kTotalRow + 1;
    static constexpr int kWordsColumn = 0;
    static constexpr int kSegmentsColumn = 1;

private:
    QLabel* m_pScope;
    QTableWidget* m_pTable;
};
