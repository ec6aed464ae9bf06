// The toolbar and window icons are drawn when first asked for, at the size
// asked for, greyed when disabled, and drawn once per size and mode.

#include <gtest/gtest.h>

#include <QImage>

#include "app/FrameTables.h"
#include "app/ui/Artwork.h"

namespace {

// A pixel well inside the tile's rounded edge and clear of its glyph.
QColor TileColour(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 8, image.height() / 2);
}

bool Grey(const QColor& colour) { return colour.red() == colour.green() && colour.green() == colour.blue(); }

TEST(Artwork, TilesAreDrawnAtTheSizeAskedForAndGreyedWhenDisabled) {
    for (const uint32_t command : {CmdSelectDevice, CmdDownload, CmdSerialEeprom, CmdResetIop, CmdMemory}) {
        SCOPED_TRACE(command);
        QIcon icon = CommandIcon(command);
        ASSERT_FALSE(icon.isNull());
        for (const int size : {16, 24, 48}) {
            const QPixmap normal = icon.pixmap(QSize(size, size));
            EXPECT_EQ(normal.size(), QSize(size, size));
            EXPECT_FALSE(Grey(TileColour(normal))) << size;
            EXPECT_TRUE(Grey(TileColour(icon.pixmap(QSize(size, size), QIcon::Disabled)))) << size;
            EXPECT_EQ(icon.pixmap(QSize(size, size)).cacheKey(), normal.cacheKey()) << "drawn once";
        }
    }
    EXPECT_TRUE(CommandIcon(CmdProperties).isNull()) << "a command without a toolbar button";
    EXPECT_EQ(AppIcon().availableSizes(), QList<QSize>{QSize(48, 48)}) << "the size it is designed on";
}

}  // namespace
