// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GuiResources.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

// Q_INIT_RESOURCE must stand outside any namespace.
static void InitCompiledResources() {
    Q_INIT_RESOURCE(orvdiff);
}

void InitGuiResources() {
    InitCompiledResources();
    // The dialogs are laid out for "MS Sans Serif"; Liberation Sans has nearly
    // its widths, where fontconfig's own choice is much wider.
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
}

QIcon AppIcon() {
    QIcon icon;
    icon.addFile(":/res/AppIcon32.xpm", QSize(32, 32));
    icon.addFile(":/res/AppIcon16.xpm", QSize(16, 16));
    return icon;
}

bool InstallQtTranslations(const QString& folder) {
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // Owned by the application, which keeps it installed until it ends.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"), from)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
