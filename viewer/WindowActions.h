// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QObject;
class QToolBar;

// An action of a comparison window: its keys work wherever the window has the
// keyboard, and its tooltip names them, "Найти (Ctrl+F)".
QAction* MakeWindowAction(QObject* parent, const QString& text, const QList<QKeySequence>& keys,
                          const QIcon& icon = QIcon());

// Adds an action with a picture to the toolbar as a button that shows the
// picture alone, so that it fits beside the others in a window of the usual
// width; its tooltip, menu entry and accessible name have the words.
void AddPictureButton(QToolBar& toolBar, QAction* action);
