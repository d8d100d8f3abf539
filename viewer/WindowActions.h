// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QObject;
class QStyle;
class QToolBar;

// An action of a comparison window: its keys work wherever the window has the
// keyboard, and its tooltip names them, "Найти (Ctrl+F)".
QAction* MakeWindowAction(QObject* parent, const QString& text, const QList<QKeySequence>& keys,
                          const QIcon& icon = QIcon());

// The actions that step from change to change and keep only the differences,
// with the same texts, keys and pictures in every window: F8 and Alt+Down,
// Shift+F8 and Alt+Up, Ctrl+D (checkable).
struct CChangeStepActions {
    QAction* next;
    QAction* previous;
    QAction* onlyDifferences;
};
CChangeStepActions MakeChangeStepActions(QObject* parent, const QStyle& style);

// Adds an action with a picture to the toolbar as a button that shows the
// picture alone, so that it fits beside the others in a window of the usual
// width; its tooltip, menu entry and accessible name have the words.
void AddPictureButton(QToolBar& toolBar, QAction* action);
