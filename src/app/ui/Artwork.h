#pragma once
// The program's pictures, drawn rather than loaded: the application icon,
// the toolbar icons, the extension chevrons of menu and tool bars, the two
// row marks of the device list and the start-up screen's background.

#include <QIcon>
#include <QPixmap>

#include <cstdint>

QIcon AppIcon();
// Icon of a main-toolbar command; a null icon for other commands.
QIcon CommandIcon(uint32_t commandId);
// The double chevron of a bar too short for its items, pointing along the
// bar; drawn at whatever size is asked for, in the palette's text colour.
QIcon ExtensionIcon(Qt::Orientation bar);
// 16 x 16 marks of the device list: the marked row and every other row.
QIcon RowIcon(bool marked);
// The start-up screen's picture; the screen takes its size.
QPixmap SplashPicture();
// Its size, known without drawing it.
QSize SplashPictureSize();
