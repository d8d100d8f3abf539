// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/DiffStatusBar.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QStyle>

namespace {

// A label that ends its text with "…" where it has no room for all of it; its
// text stays whole for assistive technology and its tooltip.
class CElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect room = contentsRect();
        if (fontMetrics().horizontalAdvance(text()) <= room.width()) {
            QLabel::paintEvent(event);  // whole, and selectable where it may be
            return;
        }
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(room, static_cast<int>(alignment()),
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

QLabel* MakeLabel(QWidget* parent, const char* objectName) {
    QLabel* label = new CElidedLabel(parent);
    label->setObjectName(QString::fromUtf8(objectName));
    return label;
}

// The share of the width that the texts on the left may take from the totals.
constexpr double kLeftShare = 0.6;

}  // namespace

CDiffStatusBar::CDiffStatusBar(QWidget* parent)
    : QStatusBar(parent),
      m_pNote(MakeLabel(this, "note")),
      m_pItem(MakeLabel(this, "item")),
      m_pBelow(MakeLabel(this, "below")),
      m_pPlaces(MakeLabel(this, "places")),
      m_pTotals(MakeLabel(this, "totals")) {
    setSizeGripEnabled(false);
    m_pNote->setAccessibleDescription(QString::fromUtf8("Сообщение"));
    m_pItem->setAccessibleDescription(QString::fromUtf8("Выбранный элемент"));
    m_pBelow->setAccessibleDescription(QString::fromUtf8("Изменения в выбранной папке"));
    m_pPlaces->setAccessibleDescription(QString::fromUtf8("Изменённые места выбранной темы"));
    m_pTotals->setAccessibleDescription(QString::fromUtf8("Итоги сравнения"));
    m_pTotals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pTotals->setMinimumWidth(1);  // cut short by FitTexts, never widening the window
    // The texts on the left are cut short rather than widen the window.
    for (QLabel* label : {m_pNote, m_pItem, m_pBelow, m_pPlaces}) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        addWidget(label, 1);
    }
    addPermanentWidget(m_pTotals);
    m_pNote->hide();
    m_pItem->hide();
    m_pBelow->hide();
    m_pPlaces->hide();
}

QLabel* CDiffStatusBar::MakeElidedLabel(QWidget* parent) {
    return new CElidedLabel(parent);
}

bool CDiffStatusBar::event(QEvent* event) {
    // A label's text or visibility changed, or the bar's width: share it anew.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
        FitTexts();
    }
    return QStatusBar::event(event);
}

// The texts on the left (what is selected, a message) get the room they need
// up to a share of the width, and the totals the rest; only what has no room
// is cut short. Without a limit, the long totals with the moves would leave
// the selected item's texts a few letters at the usual width of the window.
// Among the texts on the left, what is given up first is the count of a
// topic's places, then the item's own place; the others share what they get.
void CDiffStatusBar::FitTexts() {
    struct Left {
        QLabel* label;
        int width;
        int rank;  // 0: shared first, then 1, then 2
    };
    std::vector<Left> left;
    int wanted = 0;
    int wantedByRank[3] = {0, 0, 0};
    for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label != m_pTotals && !label->isHidden()) {
            const QMargins margins = label->contentsMargins();
            const int width = label->fontMetrics().horizontalAdvance(label->text()) +
                              margins.left() + margins.right() + label->margin() * 2 + 2;
            const int rank = label == m_pPlaces ? 2 : label == m_pItem ? 1 : 0;
            left.push_back(Left{label, width, rank});
            wanted += width;
            wantedByRank[rank] += width;
        }
    }
    const int spacing = std::max(0, style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
    const int room =
        std::max(0, contentsRect().width() - spacing * static_cast<int>(left.size() + 2));
    const int totalsWanted = m_pTotals->sizeHint().width();
    int totalsRoom = QWIDGETSIZE_MAX;
    double scales[3] = {1.0, 1.0, 1.0};
    if (!left.empty() && wanted + totalsWanted > room) {
        int leftRoom =
            std::min(wanted, std::max(room - totalsWanted, static_cast<int>(room * kLeftShare)));
        totalsRoom = std::max(1, room - leftRoom);
        for (int rank = 0; rank < 3; ++rank) {
            const int given = std::min(wantedByRank[rank], leftRoom);
            scales[rank] =
                wantedByRank[rank] > 0 ? static_cast<double>(given) / wantedByRank[rank] : 1.0;
            leftRoom -= given;
        }
    }
    for (const Left& at : left) {
        const int most = totalsRoom == QWIDGETSIZE_MAX
                             ? QWIDGETSIZE_MAX
                             : std::max(1, static_cast<int>(at.width * scales[at.rank]));
        if (at.label->maximumWidth() != most) {
            at.label->setMaximumWidth(most);
        }
    }
    if (m_pTotals->maximumWidth() != totalsRoom) {
        m_pTotals->setMaximumWidth(totalsRoom);
    }
}

namespace {

// What differs only in ways set aside, listed apart; nothing when there is none.
QString IgnoredText(const CDiffCounts& counts) {
    if (!counts.AnyIgnored()) {
        return QString();
    }
    return QString::fromUtf8("; изменено только в том, что не учитывается, тем: %1, папок: %2")
        .arg(counts.ignoredTopics)
        .arg(counts.ignoredFolders);
}

}  // namespace

QString CDiffStatusBar::CountsText(const CDiffCounts& counts) {
    return QString::fromUtf8(
               "Изменено тем: %1, удалено: %2, добавлено: %3; "
               "папок удалено: %4, добавлено: %5")
               .arg(counts.changedTopics)
               .arg(counts.removedTopics)
               .arg(counts.addedTopics)
               .arg(counts.removedFolders)
               .arg(counts.addedFolders) +
           IgnoredText(counts);
}

QString CDiffStatusBar::CountsText(const CMoveCountsOf& counts) {
    const CDiffCounts& items = counts.items;
    return QString::fromUtf8(
               "Изменено тем: %1, удалено: %2, добавлено: %3, перемещено: %4; "
               "папок удалено: %5, добавлено: %6, перемещено: %7")
               .arg(items.changedTopics)
               .arg(items.removedTopics)
               .arg(items.addedTopics)
               .arg(counts.movedTopics)
               .arg(items.removedFolders)
               .arg(items.addedFolders)
               .arg(counts.movedFolders) +
           IgnoredText(items);
}

QString CDiffStatusBar::TotalsText(const CDiffCounts& totals, bool differs) {
    return differs || totals.AnyIgnored() ? CountsText(totals)
                                          : QString::fromUtf8("Файлы совпадают");
}

QString CDiffStatusBar::TotalsText(const CMoveCountsOf& totals, bool differs) {
    return differs || totals.items.AnyIgnored() ? CountsText(totals)
                                                : QString::fromUtf8("Файлы совпадают");
}

namespace {

struct CountWords {
    std::size_t count;
    const char* words;
};

// Only what there is, so that the text fits beside the totals.
QString BelowWords(std::initializer_list<CountWords> parts) {
    QStringList texts;
    for (const CountWords& part : parts) {
        if (part.count != 0) {
            texts << QString::fromUtf8(part.words).arg(part.count);
        }
    }
    if (texts.isEmpty()) {
        return QString::fromUtf8("В этой папке изменений нет");
    }
    return QString::fromUtf8("В этой папке ") + texts.join(QStringLiteral(", "));
}

}  // namespace

QString CDiffStatusBar::BelowText(const CDiffCounts& below) {
    return BelowText(CMoveCountsOf{below});  // no moves: their parts are left out
}

QString CDiffStatusBar::BelowText(const CMoveCountsOf& below) {
    const CDiffCounts& items = below.items;
    return BelowWords({
        {items.changedTopics, "изменено тем: %1"},
        {items.removedTopics, "удалено тем: %1"},
        {items.addedTopics, "добавлено тем: %1"},
        {below.movedTopics, "перемещено тем: %1"},
        {items.removedFolders, "удалено папок: %1"},
        {items.addedFolders, "добавлено папок: %1"},
        {below.movedFolders, "перемещено папок: %1"},
        {items.ignoredTopics, "изменено только в том, что не учитывается, тем: %1"},
        {items.ignoredFolders, "изменено только в том, что не учитывается, папок: %1"},
    });
}

void CDiffStatusBar::SetTotals(const CDiffCounts& totals, bool differs) {
    SetTotalsText(TotalsText(totals, differs));
}

void CDiffStatusBar::SetTotals(const CMoveCountsOf& totals, bool differs) {
    SetTotalsText(TotalsText(totals, differs));
}

void CDiffStatusBar::SetTotalsText(const QString& text) {
    m_pTotals->setText(text);
    m_pTotals->setToolTip(text);
}

void CDiffStatusBar::ShowBelow(const CDiffCounts& below) {
    ShowBelowText(BelowText(below));
}

void CDiffStatusBar::ShowBelow(const CMoveCountsOf& below) {
    ShowBelowText(BelowText(below));
}

void CDiffStatusBar::ShowBelowText(const QString& text) {
    m_pBelow->setText(text);
    m_pBelow->setToolTip(text);  // the whole text where it is cut short
    m_pBelow->show();
}

void CDiffStatusBar::HideBelow() {
    m_pBelow->hide();
    m_pBelow->clear();
}

void CDiffStatusBar::ShowItem(const QString& text) {
    m_pItem->setText(text);
    m_pItem->setToolTip(text);
    m_pItem->setVisible(!text.isEmpty());
}

void CDiffStatusBar::HideItem() {
    m_pItem->hide();
    m_pItem->clear();
}

QString CDiffStatusBar::PlacesText(std::size_t places) {
    return QString::fromUtf8("Изменённых мест: %1").arg(places);
}

namespace {

QString Quoted(QString text) {
    // One line: a break shows as the sign of a break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\u21B5"));
    text.replace(QLatin1Char('\r'), QChar(u'\u21B5'));
    text.replace(QLatin1Char('\n'), QChar(u'\u21B5'));
    if (text.size() > CDiffStatusBar::kQuotedCharacters) {
        text = text.left(CDiffStatusBar::kQuotedCharacters) + QChar(u'\u2026');
    }
    return QString::fromUtf8("«") + text + QString::fromUtf8("»");
}

}  // namespace

QString CDiffStatusBar::PlaceText(std::size_t place, std::size_t places, const QString& deleted,
                                  const QString& inserted) {
    QStringList parts;
    if (!deleted.isEmpty()) {
        parts << QString::fromUtf8("удалено: ") + Quoted(deleted);
    }
    if (!inserted.isEmpty()) {
        parts << QString::fromUtf8("вставлено: ") + Quoted(inserted);
    }
    QString changed = parts.join(QStringLiteral("; "));
    if (!changed.isEmpty()) {
        changed[0] = changed[0].toUpper();
    }
    return QString::fromUtf8("Место %1 из %2. ").arg(place).arg(places) + changed;
}

void CDiffStatusBar::ShowPlaces(std::size_t places) {
    ShowPlaces(PlacesText(places));
}

void CDiffStatusBar::ShowPlaces(const QString& text) {
    m_pPlaces->setText(text);
    m_pPlaces->setToolTip(text);
    m_pPlaces->show();
}

void CDiffStatusBar::HidePlaces() {
    m_pPlaces->hide();
    m_pPlaces->clear();
}

void CDiffStatusBar::ShowNote(const QString& text) {
    m_pNote->setText(text);
    m_pNote->setToolTip(text);
    m_pNote->show();
}

void CDiffStatusBar::ClearNote() {
    m_pNote->hide();
    m_pNote->clear();
}
