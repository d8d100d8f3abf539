// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>

#include <QObject>
#include <QString>

#include "session/ComparisonSession.h"

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

// "Не учитывать" on the toolbar: a check for each kind of difference that can
// be set aside and "Правила…", the rules of one's own. The checks show the
// options of the session's comparison. A choice is kept in the user's
// settings and handed to `compareAgain`, which compares the files anew with
// it; the menu waits (disabled) until Sync says the comparison is back, new
// or not.
class CIgnoreMenu : public QObject, private CSessionObserver {
    Q_OBJECT

public:
    using CompareAgain = std::function<void(const CDiffOptions& options)>;

    CIgnoreMenu(CComparisonSession& session, QToolBar& toolBar, QWidget& window,
                CompareAgain compareAgain);
    ~CIgnoreMenu() override;

    // A comparison made anew is back: made (`made`), a choice asked for then
    // in force, or not (failed, cancelled), the settings then back to the
    // choice in force. The checks show the session's options, and the menu is
    // usable.
    void Sync(bool made);

    QToolButton* GetButton() const { return m_pButton; }
    QMenu* GetMenu() const { return m_pMenu; }
    // The check of a kind (a DiffIgnore bit), or null.
    QAction* GetKindAction(unsigned kind) const;
    QAction* GetRulesAction() const { return m_pRules; }

private:
    void OnRelaid() override { ShowOptions(); }
    // The checks as the session's options are.
    void ShowOptions();
    // The checks now, the rules kept, handed on.
    void Choose();
    void EditRules();

    static constexpr std::size_t kKinds = 4;
    CComparisonSession& m_session;
    QWidget& m_window;
    CompareAgain m_compareAgain;
    QToolButton* m_pButton = nullptr;
    QMenu* m_pMenu = nullptr;
    std::array<QAction*, kKinds> m_kinds{};
    QAction* m_pRules = nullptr;
    bool m_bSyncing = false;
    // The rules' text of the comparison in force, and of the one asked for.
    QString m_inForce;
    QString m_asked;
    bool m_bAsking = false;  // a choice of this menu waits for its comparison
};
