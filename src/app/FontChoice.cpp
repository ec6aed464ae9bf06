/*
 * Converts between a console font description and the Font page's choices. Pixel height becomes
 * points at the screen's resolution and back again. Weight and italic become one of kFontStyles,
 * and back by searching the style text for "Bold" and "Italic".
 */
#include "app/FontChoice.h"

#include <cstdlib>

namespace {

constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;

// A zero or negative resolution falls back to 96 dots per inch, so neither conversion divides by
// zero.
int SaneDpi(int dotsPerInch) { return dotsPerInch > 0 ? dotsPerInch : 96; }

}  // namespace

FontChoice FontChoiceFrom(const ConsoleFont& font, int dotsPerInch) {
    FontChoice choice;
    choice.face = font.FaceName();
    // The stored height may be negative; only its magnitude counts.
    const long height = std::labs(static_cast<long>(font.height));
    const int dpi = SaneDpi(dotsPerInch);
    // Rounds to the nearest point: a height of 13 at 96 dpi gives (936 + 48) / 96 = 10.
    choice.points = static_cast<int>((height * 72 + dpi / 2) / dpi);
    const bool bold = font.weight >= kBoldWeight;
    const bool italic = font.italic != 0;
    choice.style = std::string(bold && italic ? kFontStyles[3] : italic ? kFontStyles[2] : bold ? kFontStyles[1] : kFontStyles[0]);
    choice.strikeOut = font.strikeOut != 0;
    choice.underline = font.underline != 0;
    return choice;
}

ConsoleFont SampleFont(const ConsoleFont& base, const FontChoice& choice, int dotsPerInch) {
    ConsoleFont font = base;
    font.strikeOut = choice.strikeOut ? 1 : 0;
    font.underline = choice.underline ? 1 : 0;
    font.SetFaceName(choice.face);
    // Truncates: 10 points at 96 dpi gives 960 / 72 = 13, so a height of 13 survives the round
    // trip.
    font.height = choice.points * SaneDpi(dotsPerInch) / 72;
    font.weight = choice.style.find("Bold") != std::string::npos ? kBoldWeight : kNormalWeight;
    font.italic = choice.style.find("Italic") != std::string::npos ? 1 : 0;
    return font;
}
