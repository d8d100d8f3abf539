// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// Makes the compiled-in resources (dialogs' images, the tree's pictures, the
// icon) available and maps the dialogs' font to the closest installed one.
// Call once after the QApplication exists; the program and the GUI tests do.
void InitGuiResources();

// Icon 128, the program's icon, in 32x32 and 16x16.
QIcon AppIcon();

// Installs Qt's own Russian texts (file dialog, standard buttons, the edit
// fields' context menus) from `folder`, by default Qt's translations folder.
// False when they are not there; the program then shows Qt's English texts.
bool InstallQtTranslations(const QString& folder = QString());
