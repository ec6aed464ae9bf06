/*
 * Checks how TranslateSettings turns stored serial settings into line settings. Values among the
 * offered choices are kept, and any other value is replaced by a fixed default.
 */
#include "serial/LineSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(LineSettings, ValuesOutsideTheChoicesFallBack) {
    SerialSettings settings;
    settings.port = 7;
    settings.baudRate = 12345;
    settings.parity = 9;
    settings.stopBits = 3.0f;
    settings.flowControl = 5;
    // Traced here: port 7 becomes COM 1 and baud 12345 becomes 38400. Parity 9, 3.0 stop bits and
    // flow control 5 become none, one stop bit and no flow control.
    const LineSettings line = TranslateSettings(settings);
    EXPECT_EQ(line.comNumber, 1u);
    EXPECT_EQ(line.baudRate, 38400u);
    EXPECT_EQ(line.parity, LineParity::None);
    EXPECT_EQ(line.stopBits, LineStopBits::One);
    EXPECT_EQ(line.flowControl, FlowNone);
}

// Only a float equal to an offered choice, such as 1.5 or 2.0, is kept. NaN, the infinities, huge
// values, negative values and zero all give one stop bit.
TEST(LineSettings, StopBitsOfAnyFloatGiveOneUnlessAChoice) {
    SerialSettings settings;
    for (float stopBits : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, -1.5f, 0.0f}) {
        settings.stopBits = stopBits;
        EXPECT_EQ(TranslateSettings(settings).stopBits, LineStopBits::One) << stopBits;
    }
}

TEST(LineSettings, ChoicesAreKept) {
    // The third value (7 here, 8 below) has no counterpart among the five LineSettings fields that
    // are compared.
    SerialSettings settings{4, 115200, 7, ParityOdd, 1.5f, FlowHardware};
    LineSettings line = TranslateSettings(settings);
    EXPECT_EQ(line, (LineSettings{4, 115200, LineParity::Odd, LineStopBits::OneAndHalf, FlowHardware}));

    settings = SerialSettings{2, 9600, 8, ParityEven, 2.0f, FlowXonXoff};
    line = TranslateSettings(settings);
    EXPECT_EQ(line, (LineSettings{2, 9600, LineParity::Even, LineStopBits::Two, FlowXonXoff}));
}

}  // namespace
