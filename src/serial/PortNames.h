#pragma once
// Which tty device a COM number means. By default COM1 to COM4 are
// /dev/ttyS0 to /dev/ttyS3; the program's settings can point each COM
// number at another device (a USB adapter, a pty).

#include <cstdint>
#include <string>

class PortNameSettings {
public:
    virtual ~PortNameSettings() = default;
    // The device path of COM1 to COM4.
    virtual std::string DevicePath(uint32_t comNumber) const = 0;
};

// "/dev/ttyS<comNumber - 1>".
std::string DefaultPortDevice(uint32_t comNumber);

// How the program names a port to the user: "COM 1 (/dev/ttyS0)", or
// "COM 1" without a device.
std::string PortText(uint32_t comNumber, const std::string& device);

class DefaultPortNames final : public PortNameSettings {
public:
    std::string DevicePath(uint32_t comNumber) const override { return DefaultPortDevice(comNumber); }
};
