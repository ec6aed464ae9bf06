/*
 * Turns a stored console font into a QFont: the face name, a typewriter style hint when the
 * fixed-pitch bit is set, a bounded pixel size, bold from weight 700 up, and the italic, underline
 * and strike-out flags.
 */
#include "app/ui/PaneFont.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint8_t kFixedPitch = 0x01;
constexpr long kDefaultPixels = 14;
constexpr long kMaxPixels = 200;  // a damaged file must not ask for a giant font

}  // namespace

QFont ToQFont(const ConsoleFont& font) {
    QFont qfont(QString::fromStdString(font.FaceName()));
    if (font.pitchAndFamily & kFixedPitch) qfont.setStyleHint(QFont::TypeWriter);
    // A negative stored height counts by its size, so -16 gives 16 pixels; zero falls back to 14
    // and anything above 200 is cut to 200.
    const long pixels = std::labs(static_cast<long>(font.height));
    qfont.setPixelSize(static_cast<int>(pixels > 0 ? std::min(pixels, kMaxPixels) : kDefaultPixels));
    qfont.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    qfont.setItalic(font.italic != 0);
    qfont.setUnderline(font.underline != 0);
    qfont.setStrikeOut(font.strikeOut != 0);
    return qfont;
}
