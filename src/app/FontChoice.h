#pragma once
// The "Font" page of the property sheet without its widgets: what the page
// shows for a pane's font description and the sample font its choices make.

#include <array>
#include <string>
#include <string_view>

#include "app/ConsoleFont.h"

inline constexpr std::array<std::string_view, 4> kFontStyles{"Regular", "Bold", "Italic", "Bold Italic"};
inline constexpr std::array<int, 15> kFontSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};
inline constexpr std::string_view kFontSampleText = "AaBbYyZz";

struct FontChoice {
    std::string face;
    std::string style;  // one of kFontStyles
    int points = 10;
    bool strikeOut = false;
    bool underline = false;
    bool operator==(const FontChoice&) const = default;
};

// `dotsPerInch` is the screen's vertical resolution.
FontChoice FontChoiceFrom(const ConsoleFont& font, int dotsPerInch);
// `base` with the page's choices applied.
ConsoleFont SampleFont(const ConsoleFont& base, const FontChoice& choice, int dotsPerInch);
