#pragma once
// The line settings a port is opened with, translated from the user's
// SerialSettings with the fallbacks for values outside the choices.

#include <cstdint>

#include "access/SerialSettings.h"

enum class LineParity : uint8_t { None, Odd, Even };
enum class LineStopBits : uint8_t { One, OneAndHalf, Two };

struct LineSettings {
    uint32_t comNumber = 1;  // 1 to 4
    uint32_t baudRate = 38400;
    LineParity parity = LineParity::None;
    LineStopBits stopBits = LineStopBits::One;
    FlowControlCode flowControl = FlowNone;

    bool operator==(const LineSettings&) const = default;
};

// Port 1-4 is kept, anything else opens COM1; a baud rate outside 9600,
// 19200, 38400, 57600, 115200 gives 38400; stop bits by ten times the value
// (10, 15, 20), anything else one; unknown parity or flow codes give none.
// Data bits are not translated: the port always carries 8-bit bytes, which
// the protocol's framing and binary XModem blocks need.
LineSettings TranslateSettings(const SerialSettings& settings);
