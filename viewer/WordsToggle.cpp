// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/WordsToggle.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolBar>

#include "session/ComparisonSession.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/GranularityChoice.h"
#include "viewer/WindowActions.h"

namespace {

const char* const kToggleText = "По словам";

// The picture of the button: a deleted word struck through in red before an
// inserted word underlined in blue, as the merged text shows changes by words.
QIcon WordsIcon() {
    constexpr int kSize = 16;
    constexpr int kWordTop = 4, kWordHeight = 6, kGap = 2;
    const QColor kDeleted(255, 0, 0), kInserted(0, 0, 255), kLetters(0, 0, 0);
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const int half = (kSize - kGap) / 2;
    const QRect deleted(0, kWordTop, half, kWordHeight);
    const QRect inserted(half + kGap, kWordTop, kSize - half - kGap, kWordHeight);
    painter.fillRect(deleted, kLetters);
    painter.fillRect(inserted, kLetters);
    painter.fillRect(QRect(0, kWordTop + kWordHeight / 2 - 1, half, 2), kDeleted);
    painter.fillRect(QRect(inserted.left(), kWordTop + kWordHeight + 2, inserted.width(), 2),
                     kInserted);
    return QIcon(picture);
}

}  // namespace

CWordsToggle::CWordsToggle(CComparisonSession& session, QToolBar& toolBar, CDudadivTreeView& tree,
                           QWidget& window)
    : QObject(&window), m_session(session) {
    m_pAction = MakeWindowAction(this, QString::fromUtf8(kToggleText),
                                 {QKeySequence(Qt::ALT | Qt::Key_W)}, WordsIcon());
    m_pAction->setCheckable(true);
    window.addAction(m_pAction);
    AddPictureButton(toolBar, m_pAction);
    tree.addAction(m_pAction);

    CGranularityChoice& choice = CGranularityChoice::Get();
    const DiffGranularity granularity = choice.GetGranularity();
    m_pAction->setChecked(granularity == DiffGranularity::Word);
    m_session.SetGranularity(granularity);
    connect(m_pAction, &QAction::toggled, this, [](bool words) {
        CGranularityChoice::Get().SetGranularity(words ? DiffGranularity::Word
                                                       : DiffGranularity::Character);
    });
    connect(&choice, &CGranularityChoice::GranularityChanged, this, [this](DiffGranularity chosen) {
        const QSignalBlocker quiet(m_pAction);
        m_pAction->setChecked(chosen == DiffGranularity::Word);
        m_session.SetGranularity(chosen);
    });
}
