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
