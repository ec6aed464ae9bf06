#include "app/ui/ProgramStyle.h"

#include <QStyleFactory>

#include "app/ui/Artwork.h"

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
    switch (which) {
    case SP_ToolBarHorizontalExtensionButton: return ExtensionIcon(Qt::Horizontal);
    case SP_ToolBarVerticalExtensionButton: return ExtensionIcon(Qt::Vertical);
    default: return QProxyStyle::standardIcon(which, option, widget);
    }
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returned) const {
    // A letter typed in a menu is its items' mnemonic, not a search: items
    // sharing a letter ("&Message Queue", "&Memory Controller") are reached
    // in turn by pressing it again.
    if (hint == SH_Menu_KeyboardSearch) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
}
