#pragma once
// COM port devices from the program's settings: key "SerialPorts/COM<n>"
// holds the tty device of COM n; without a key the default device is used.

#include <string>

#include "access/DeviceContext.h"
#include "serial/PortNames.h"

class SettingsPortNames final : public PortNameSettings {
public:
    std::string DevicePath(uint32_t comNumber) const override;
    // An empty path puts COM n back to its default device.
    static void SetDevicePath(uint32_t comNumber, const std::string& path);
};

// Makes the serial access object take its COM port devices from the settings.
void UseSettingsPortNames(DeviceContext& ctx);
