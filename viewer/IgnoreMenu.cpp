// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/IgnoreMenu.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "viewer/DiffOptionsSettings.h"
#include "viewer/RulesDialog.h"

namespace {

const char* const kMenuText = "Не учитывать";
const char* const kRulesText = "Правила…";

struct KindEntry {
    DiffIgnore kind;
    const char* text;
};
constexpr KindEntry kKindEntries[] = {
    {IGNORE_BLANKS, "Пробелы и табуляции"},
    {IGNORE_LINE_BREAKS, "Вид переводов строк"},
    {IGNORE_CASE, "Прописные и строчные буквы"},
    {IGNORE_TYPOGRAPHY, "Кавычки, тире, ё, неразрывные пробелы и переносы"},
};

}  // namespace

CIgnoreMenu::CIgnoreMenu(CComparisonSession& session, QToolBar& toolBar, QWidget& window,
                         CompareAgain compareAgain)
    : QObject(&window),
      m_session(session),
      m_window(window),
      m_compareAgain(std::move(compareAgain)) {
    static_assert(std::size(kKindEntries) == kKinds);
    m_pMenu = new QMenu(QString::fromUtf8(kMenuText), &window);
    m_pMenu->setAccessibleName(m_pMenu->title());
    for (std::size_t k = 0; k < kKinds; ++k) {
        QAction* action = m_pMenu->addAction(QString::fromUtf8(kKindEntries[k].text));
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, [this] {
            if (!m_bSyncing) {
                Choose();
            }
        });
        m_kinds[k] = action;
    }
    m_pMenu->addSeparator();
    m_pRules = m_pMenu->addAction(QString::fromUtf8(kRulesText));
    m_pRules->setCheckable(true);  // checked while rules are in force
    connect(m_pRules, &QAction::triggered, this, [this] { EditRules(); });

    m_pButton = new QToolButton(&toolBar);
    m_pButton->setText(m_pMenu->title());
    m_pButton->setAccessibleName(m_pMenu->title());
    m_pButton->setToolTip(QString::fromUtf8("Различия каких видов не учитывать"));
    m_pButton->setMenu(m_pMenu);
    m_pButton->setPopupMode(QToolButton::InstantPopup);
    m_pButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // No stop of the Tab key, as no button of the toolbar is.
    m_pButton->setFocusPolicy(Qt::NoFocus);
    toolBar.addSeparator();
    toolBar.addWidget(m_pButton);
    m_session.AddObserver(*this);
    // The window's comparison was made with the settings of when it started.
    m_inForce = SavedRulesText();
    ShowOptions();
}

CIgnoreMenu::~CIgnoreMenu() {
    m_session.RemoveObserver(*this);
}

QAction* CIgnoreMenu::GetKindAction(unsigned kind) const {
    for (std::size_t k = 0; k < kKinds; ++k) {
        if (kKindEntries[k].kind == kind) {
            return m_kinds[k];
        }
    }
    return nullptr;
}

void CIgnoreMenu::Sync(bool made) {
    if (m_bAsking) {
        if (made) {
            m_inForce = m_asked;
        } else {
            SaveDiffOptions(m_session.GetOptions().ignore, m_inForce);
        }
        m_bAsking = false;
    }
    ShowOptions();
}

void CIgnoreMenu::ShowOptions() {
    m_bSyncing = true;
    const CDiffOptions& options = m_session.GetOptions();
    for (std::size_t k = 0; k < kKinds; ++k) {
        m_kinds[k]->setChecked((options.ignore & kKindEntries[k].kind) != 0);
    }
    m_pRules->setChecked(options.rules != nullptr);
    m_bSyncing = false;
    m_pButton->setEnabled(true);
    // The button says what is set aside, so that it shows without opening it.
    const bool any = options.SetsAside();
    m_pButton->setText(QString::fromUtf8(kMenuText) + (any ? QStringLiteral(" ✓") : QString()));
    m_pButton->setAccessibleDescription(any ? QString::fromUtf8("Некоторые различия не учитываются")
                                            : QString::fromUtf8("Учитываются все различия"));
}

void CIgnoreMenu::Choose() {
    unsigned ignore = IGNORE_NONE;
    for (std::size_t k = 0; k < kKinds; ++k) {
        ignore |= m_kinds[k]->isChecked() ? unsigned{kKindEntries[k].kind} : 0u;
    }
    const QString rulesText = SavedRulesText();
    SaveDiffOptions(ignore, rulesText);
    m_asked = rulesText;
    CDiffOptions options = m_session.GetOptions();
    options.ignore = ignore;
    QString error;
    options.rules = RulesOfText(rulesText, error);
    m_pButton->setEnabled(false);
    m_bAsking = true;
    m_compareAgain(options);
}

void CIgnoreMenu::EditRules() {
    // The check follows the session, not the click.
    m_bSyncing = true;
    m_pRules->setChecked(m_session.GetOptions().rules != nullptr);
    m_bSyncing = false;
    unsigned ignore = IGNORE_NONE;
    for (std::size_t k = 0; k < kKinds; ++k) {
        ignore |= m_kinds[k]->isChecked() ? unsigned{kKindEntries[k].kind} : 0u;
    }
    CRulesDialog dialog(SavedRulesText(), ignore, &m_window);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    SaveDiffOptions(ignore, dialog.GetRules());
    Choose();
}
