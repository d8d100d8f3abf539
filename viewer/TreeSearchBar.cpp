// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/TreeSearchBar.h"

#include <algorithm>
#include <array>

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "viewer/HelpText.h"

namespace {

QToolButton* ButtonFor(QAction* action, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setAccessibleName(action->text());
    button->setAutoRaise(true);
    return button;
}

}  // namespace

CTreeSearchBar::CTreeSearchBar(QWidget* parent)
    : QWidget(parent),
      m_pField(new QLineEdit(this)),
      m_pTexts(new QCheckBox(QString::fromUtf8("В заголовках и текстах"), this)),
      m_pFound(new QLabel(this)),
      m_pNext(new QAction(QString::fromUtf8("Следующее совпадение"), this)),
      m_pPrevious(new QAction(QString::fromUtf8("Предыдущее совпадение"), this)),
      m_pPause(new QTimer(this)) {
    setObjectName(QStringLiteral("treeSearchBar"));
    setAccessibleName(QString::fromUtf8("Поиск в дереве"));
    m_pField->setObjectName(QStringLiteral("searchField"));
    m_pField->setPlaceholderText(QString::fromUtf8("Найти в дереве"));
    m_pField->setAccessibleName(QString::fromUtf8("Найти"));
    m_pField->setClearButtonEnabled(true);
    if (auto* clear = m_pField->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction"))) {
        clear->setText(QString::fromUtf8("Очистить"));
        clear->setToolTip(clear->text());
    }
    m_pTexts->setAccessibleName(m_pTexts->text());
    m_pTexts->setToolTip(QString::fromUtf8("Искать и в заголовках и текстах тем обоих файлов"));
    m_pFound->setObjectName(QStringLiteral("searchFound"));

    m_pNext->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    m_pNext->setShortcuts({QKeySequence(Qt::Key_F3)});
    m_pNext->setToolTip(QString::fromUtf8("Следующее совпадение (F3, Enter)"));
    m_pPrevious->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_pPrevious->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F3)});
    m_pPrevious->setToolTip(QString::fromUtf8("Предыдущее совпадение (Shift+F3)"));
    for (QAction* action : {m_pNext, m_pPrevious}) {
        action->setShortcutContext(Qt::WindowShortcut);
    }
    auto* close = new QAction(QString::fromUtf8("Закрыть поиск"), this);
    close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    close->setToolTip(QString::fromUtf8("Закрыть поиск (Esc)"));
    addAction(close);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_pField, 1);
    layout->addWidget(ButtonFor(m_pPrevious, this));
    layout->addWidget(ButtonFor(m_pNext, this));
    layout->addWidget(m_pTexts);
    layout->addWidget(m_pFound);
    layout->addWidget(ButtonFor(close, this));

    m_pPause->setSingleShot(true);
    m_pPause->setInterval(kTypingPauseMs);
    connect(m_pPause, &QTimer::timeout, this, &CTreeSearchBar::SearchChanged);
    connect(m_pField, &QLineEdit::textChanged, m_pPause, qOverload<>(&QTimer::start));
    connect(m_pTexts, &QCheckBox::toggled, this, [this] {
        m_pPause->stop();
        emit SearchChanged();
    });
    connect(m_pField, &QLineEdit::returnPressed, this, [this] {
        Flush();
        emit FindNext(true);
    });
    connect(m_pNext, &QAction::triggered, this, [this] {
        Flush();
        emit FindNext(true);
    });
    connect(m_pPrevious, &QAction::triggered, this, [this] {
        Flush();
        emit FindNext(false);
    });
    connect(close, &QAction::triggered, this, &CTreeSearchBar::Close);
    hide();
}

void CTreeSearchBar::Open() {
    const bool reopened = isHidden() && !GetText().isEmpty();
    show();
    if (reopened) {
        emit SearchChanged();  // the text kept from before filters again
    }
    m_pField->setFocus(Qt::ShortcutFocusReason);
    m_pField->selectAll();
}

void CTreeSearchBar::Close() {
    m_pPause->stop();
    hide();
    emit Closed();
}

void CTreeSearchBar::Flush() {
    if (m_pPause->isActive()) {
        m_pPause->stop();
        emit SearchChanged();
    }
}

CSearchQuery SearchQueryOf(const QString& text, SearchScope scope) {
    static const auto folded = [] {
        std::array<char16_t, 256> table{};
        for (int b = 0; b < 256; ++b) {
            table[b] = DecodeHelpByte(static_cast<char>(b)).toCaseFolded().unicode();
        }
        return table;
    }();
    CSearchQuery query;
    query.scope = scope;
    for (const QChar c : text) {
        const char16_t wanted = c.toCaseFolded().unicode();
        const auto byte = std::find(folded.begin(), folded.end(), wanted);
        if (byte == folded.end()) {
            query.canMatch = false;
            query.needle.clear();
            break;
        }
        query.needle += static_cast<char>(byte - folded.begin());
    }
    return query;
}

CSearchQuery CTreeSearchBar::GetQuery() const {
    return SearchQueryOf(GetText(), GetScope());
}

QString CTreeSearchBar::GetText() const {
    return m_pField->text();
}

SearchScope CTreeSearchBar::GetScope() const {
    return m_pTexts->isChecked() ? SearchScope::Texts : SearchScope::Labels;
}

void CTreeSearchBar::ShowFound(std::size_t matches, bool searched) {
    if (!searched) {
        m_pFound->clear();
    } else if (matches == 0) {
        m_pFound->setText(QString::fromUtf8("Не найдено"));
    } else {
        m_pFound->setText(QString::fromUtf8("Найдено: %1").arg(matches));
    }
}
