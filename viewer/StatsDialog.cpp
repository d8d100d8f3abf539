// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/StatsDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "segments/ComparisonWords.h"
#include "viewer/HelpText.h"

namespace {

const char* const kTitle = "Статистика";
const char* const kWholeScope = "Всё сравнение";
const char* const kTotalCaption = "всего в новой версии";
const char* const kColumns[] = {"Слова", "Сегменты"};

QString Caption(std::size_t band) {
    const std::string_view caption = BandCaption(band);
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

QTableWidgetItem* NumberItem(std::uint64_t value) {
    auto* item = new QTableWidgetItem(QString::number(value));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

CStatsDialog::CStatsDialog(const CWordCounts& counts, const QString& scope, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(kTitle));
    m_pScope = new QLabel(scope, this);
    m_pScope->setAccessibleName(scope);

    m_pTable = new QTableWidget(kDeletedRow + 1, 2, this);
    m_pTable->setAccessibleName(QString::fromUtf8("Слова новой версии по сходству сегментов"));
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList columns;
    for (const char* column : kColumns) {
        columns << QString::fromUtf8(column);
    }
    m_pTable->setHorizontalHeaderLabels(columns);
    QStringList rows;
    for (std::size_t band = 0; band < kWordBandCount; ++band) {
        rows << Caption(band);
        m_pTable->setItem(static_cast<int>(band), kWordsColumn, NumberItem(counts.words[band]));
        m_pTable->setItem(static_cast<int>(band), kSegmentsColumn,
                          NumberItem(counts.segments[band]));
    }
    rows << QString::fromUtf8(kTotalCaption) << Caption(kWordBandCount);
    m_pTable->setVerticalHeaderLabels(rows);
    std::uint64_t segments = 0;
    for (const std::uint64_t count : counts.segments) {
        segments += count;
    }
    m_pTable->setItem(kTotalRow, kWordsColumn, NumberItem(counts.NewReleaseWords()));
    m_pTable->setItem(kTotalRow, kSegmentsColumn, NumberItem(segments));
    m_pTable->setItem(kDeletedRow, kWordsColumn, NumberItem(counts.deletedWords));
    m_pTable->setItem(kDeletedRow, kSegmentsColumn, NumberItem(counts.deletedSegments));
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(QString::fromUtf8("Закрыть"));
    close->setAccessibleName(close->text());
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pScope);
    layout->addWidget(m_pTable);
    layout->addWidget(buttons);
    m_pTable->setMinimumSize(
        m_pTable->horizontalHeader()->length() + m_pTable->verticalHeader()->sizeHint().width() +
            2 * m_pTable->frameWidth(),
        m_pTable->verticalHeader()->length() + m_pTable->horizontalHeader()->sizeHint().height() +
            2 * m_pTable->frameWidth());
}

CStatsDialog* CStatsDialog::ForSession(const CComparisonSession& session, QWidget* parent) {
    const CItemTree& tree = session.GetTree();
    const ItemNode current = session.GetCurrent();
    const bool folder =
        current != kNoNode && tree.GetItem(current).IsFolder() && current != CItemTree::kRoot;
    const CMoveItem item = tree.GetMoveItem(folder ? current : CItemTree::kRoot);
    const QString scope = folder ? QString::fromUtf8("Папка «%1»")
                                       .arg(DecodeLabel(item.GetItem().GetFolder()->name.View()))
                                 : QString::fromUtf8(kWholeScope);
    return new CStatsDialog(CountItemWords(item, session.GetOptions()), scope, parent);
}
