#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "app/ui/ProgramStyle.h"

namespace {

QImage Drawn(const QIcon& icon, int size, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(size, size), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

int InkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 0;
    return inked;
}

// How far the ink differs from its mirror image across the vertical axis
// (left against right) or across the horizontal one (top against bottom).
int Asymmetry(const QImage& image, Qt::Orientation axis) {
    const int last = image.width() - 1;
    int sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb mirrored = axis == Qt::Vertical ? image.pixel(last - x, y) : image.pixel(x, last - y);
            sum += std::abs(qAlpha(image.pixel(x, y)) - qAlpha(mirrored));
        }
    return sum;
}

TEST(ProgramStyle, ExtensionChevronsAreDrawnAtEverySizeAndPointAlongTheBar) {
    ProgramStyle style;
    const QIcon along = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon down = style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
    for (const int size : {8, 16, 32}) {
        SCOPED_TRACE(size);
        const QImage right = Drawn(along, size);
        const QImage below = Drawn(down, size);
        ASSERT_EQ(right.size(), QSize(size, size));
        EXPECT_GT(InkedPixels(right), size) << "the chevrons show";
        EXPECT_LT(InkedPixels(right), size * size / 2) << "on a clear ground";
        if (size < 16) continue;  // too few pixels to tell a direction
        // A pair pointing right mirrors top to bottom but not left to right;
        // a pair pointing down the other way round.
        EXPECT_LT(Asymmetry(right, Qt::Horizontal), Asymmetry(right, Qt::Vertical));
        EXPECT_LT(Asymmetry(below, Qt::Vertical), Asymmetry(below, Qt::Horizontal));
    }
    const QImage enabled = Drawn(along, 16);
    const QImage disabled = Drawn(along, 16, QIcon::Disabled);
    EXPECT_NE(enabled, disabled) << "a disabled button's chevrons are greyed";
    EXPECT_FALSE(style.standardIcon(QStyle::SP_MessageBoxWarning).isNull()) << "the rest are Fusion's";
}

}  // namespace
