#pragma once
// Serial-port settings as the properties file stores them (24 bytes).

#include <cstdint>

enum ParityCode : uint32_t { ParityEven = 0, ParityOdd = 1, ParityNone = 2 };
enum FlowControlCode : uint32_t { FlowXonXoff = 0, FlowHardware = 1, FlowNone = 2 };

struct SerialSettings {
    uint32_t port = 1;  // COM port number, 1 to 4
    uint32_t baudRate = 38400;
    uint32_t dataBits = 8;
    uint32_t parity = ParityNone;
    float stopBits = 1.0f;  // 1.0, 1.5 or 2.0
    uint32_t flowControl = FlowNone;

    bool operator==(const SerialSettings&) const = default;
};

// Ten times a stop-bits value, truncated: 10, 15 and 20 for the three
// choices. A value from a damaged file (NaN, negative, huge) gives 0 and is
// never converted, as such a conversion is undefined.
inline int StopBitsTenths(float stopBits) {
    constexpr float kLargestTenths = 100.0f;
    const float scaled = stopBits * 10.0f;
    return scaled >= 0.0f && scaled < kLargestTenths ? static_cast<int>(scaled) : 0;
}
