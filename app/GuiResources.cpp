#include "app/GuiResources.h"

#include <QFont>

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
