/*
 * Checks how a console font record maps to the font page's choice and back. FontChoiceFrom turns a
 * height and weight into a size in points and a style name at a given DPI. SampleFont lays a
 * choice over a base font and keeps the fields the page does not edit.
 */
#include <gtest/gtest.h>

#include "app/FontChoice.h"

namespace {

// Builds a font with a fixed face, so each case differs only in height, weight and italic; italic
// is stored as 0 or 1.
ConsoleFont Font(int32_t height, int32_t weight, bool italic) {
    ConsoleFont font;
    font.height = height;
    font.weight = weight;
    font.italic = italic ? 1 : 0;
    font.SetFaceName("DejaVu Sans Mono");
    return font;
}

TEST(FontChoice, PageShowsSizeInPointsAndTheStyle) {
    struct Case {
        ConsoleFont font;
        int dpi;
        int points;
        const char* style;
    };
    // Points are the height's magnitude times 72 over the DPI, rounded: -16 at 96 gives 12, 14 at
    // 96 gives 10.5 and so 11, -13 at 96 gives 9.75 and so 10, and 20 at 120 gives 12. Weight 0
    // reads as not bold, and 800 reads as Bold.
    const Case cases[] = {
        {Font(-16, 400, false), 96, 12, "Regular"},
        {Font(14, 700, false), 96, 11, "Bold"},  // 10.5 rounds up
        {Font(20, 0, true), 120, 12, "Italic"},
        {Font(-13, 800, true), 96, 10, "Bold Italic"},
        {Font(16, 400, false), 0, 12, "Regular"},  // no screen resolution: 96 is assumed
    };
    for (const Case& c : cases) {
        const FontChoice choice = FontChoiceFrom(c.font, c.dpi);
        EXPECT_EQ(choice.points, c.points) << c.font.height;
        EXPECT_EQ(choice.style, c.style) << c.font.weight;
        EXPECT_EQ(choice.face, "DejaVu Sans Mono");
    }
}

TEST(FontChoice, SampleTakesEveryChoice) {
    ConsoleFont base = Font(-16, 400, false);
    base.pitchAndFamily = 0x31;
    // The size turns back into a height at 96 DPI: 18 points gives 18 * 96 / 72 = 24, and Bold
    // Italic gives weight 700 with italic 1.
    const ConsoleFont sample = SampleFont(base, {"Liberation Mono", "Bold Italic", 18, true, true}, 96);
    EXPECT_EQ(sample.FaceName(), "Liberation Mono");
    EXPECT_EQ(sample.height, 24);
    EXPECT_EQ(sample.weight, 700);
    EXPECT_EQ(sample.italic, 1);
    EXPECT_EQ(sample.strikeOut, 1);
    EXPECT_EQ(sample.underline, 1);
    EXPECT_EQ(sample.pitchAndFamily, 0x31) << "what the page does not edit stays";

    const ConsoleFont regular = SampleFont(base, {"A", "Regular", 10, false, false}, 96);
    EXPECT_EQ(regular.weight, 400);
    EXPECT_EQ(regular.italic, 0);
    // A 40-character face name is cut to 31 characters.
    EXPECT_EQ(SampleFont(base, {std::string(40, 'x'), "Regular", 10, false, false}, 96).FaceName().size(), 31u);
}

}  // namespace
