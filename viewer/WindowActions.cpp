// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/WindowActions.h"

#include <QAction>
#include <QStringList>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

QAction* MakeWindowAction(QObject* parent, const QString& text, const QList<QKeySequence>& keys,
                          const QIcon& icon) {
    auto* action = new QAction(icon, text, parent);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QString tip = action->text();
    if (!keys.isEmpty()) {
        QStringList names;
        for (const QKeySequence& key : keys) {
            names << key.toString(QKeySequence::NativeText);
        }
        tip += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    action->setToolTip(tip);
    return action;
}

CChangeStepActions MakeChangeStepActions(QObject* parent, const QStyle& style) {
    CChangeStepActions actions;
    actions.next =
        MakeWindowAction(parent, QString::fromUtf8("Следующее изменение"),
                         {QKeySequence(Qt::Key_F8), QKeySequence(Qt::ALT | Qt::Key_Down)},
                         style.standardIcon(QStyle::SP_ArrowDown));
    actions.previous =
        MakeWindowAction(parent, QString::fromUtf8("Предыдущее изменение"),
                         {QKeySequence(Qt::SHIFT | Qt::Key_F8), QKeySequence(Qt::ALT | Qt::Key_Up)},
                         style.standardIcon(QStyle::SP_ArrowUp));
    actions.onlyDifferences = MakeWindowAction(parent, QString::fromUtf8("Только различия"),
                                               {QKeySequence(Qt::CTRL | Qt::Key_D)});
    actions.onlyDifferences->setCheckable(true);
    return actions;
}

void AddPictureButton(QToolBar& toolBar, QAction* action) {
    toolBar.addAction(action);
    if (auto* button = qobject_cast<QToolButton*>(toolBar.widgetForAction(action))) {
        button->setAccessibleName(action->text());
        if (!action->icon().isNull()) {
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
}
