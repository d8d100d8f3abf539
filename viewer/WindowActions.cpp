// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/WindowActions.h"

#include <QAction>
#include <QStringList>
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

void AddPictureButton(QToolBar& toolBar, QAction* action) {
    toolBar.addAction(action);
    if (auto* button = qobject_cast<QToolButton*>(toolBar.widgetForAction(action))) {
        button->setAccessibleName(action->text());
        if (!action->icon().isNull()) {
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
}
