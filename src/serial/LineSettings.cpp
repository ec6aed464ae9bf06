/*
 * Builds the line settings by starting from the struct's defaults and overwriting a field only
 * when the user's value is one of the accepted choices. Any unrecognised value keeps that field's
 * default and raises no error.
 */
#include "serial/LineSettings.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<uint32_t, 5> kBaudRates{9600, 19200, 38400, 57600, 115200};

}  // namespace

LineSettings TranslateSettings(const SerialSettings& settings) {
    LineSettings line;
    line.comNumber = settings.port >= 1 && settings.port <= 4 ? settings.port : 1;
    if (std::find(kBaudRates.begin(), kBaudRates.end(), settings.baudRate) != kBaudRates.end())
        line.baudRate = settings.baudRate;
    if (settings.parity == ParityEven) line.parity = LineParity::Even;
    if (settings.parity == ParityOdd) line.parity = LineParity::Odd;
    // Only 15 and 20 change the field; 10, or any other count, keeps One.
    switch (StopBitsTenths(settings.stopBits)) {
        case 15:
            line.stopBits = LineStopBits::OneAndHalf;
            break;
        case 20:
            line.stopBits = LineStopBits::Two;
            break;
        default:
            break;
    }
    // Only these two codes are copied; any other code leaves FlowNone.
    if (settings.flowControl == FlowXonXoff || settings.flowControl == FlowHardware)
        line.flowControl = static_cast<FlowControlCode>(settings.flowControl);
    return line;
}
