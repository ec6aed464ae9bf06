#pragma once
// The Qiv devices under a sysfs PCI device directory, one entry per
// function directory named domain:bus:slot.function (0000:03:0e.0).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "access/DeviceRecord.h"

struct PciAddress {
    uint32_t domain = 0;
    uint32_t bus = 0;
    uint32_t slot = 0;
    uint32_t function = 0;

    auto operator<=>(const PciAddress&) const = default;
};

// Strict parse of "dddd:bb:ss.f"; nullopt for any other name.
std::optional<PciAddress> ParsePciAddress(std::string_view name);

struct PciFunctionDir {
    std::filesystem::path path;
    PciAddress address;
    uint16_t vendorId = 0;
    uint16_t deviceId = 0;

    // The location the device library reports for this device.
    QivLocation Location() const;
};

// The name text of a device: sysfs offers no name, so it is "Pci" followed
// by the device ID in four hexadecimal digits ("Pci6275").
std::string DeviceNameText(uint16_t deviceId);

// True when every field of `filter` is 0xFFFFFFFF (any) or equals the device's.
bool MatchesLocation(const PciFunctionDir& function, const QivLocation& filter);

// Every function whose vendor file names the Qiv vendor, sorted by address.
// Entries with a malformed name, vendor or device file are passed over.
// nullopt when the directory itself cannot be read.
std::optional<std::vector<PciFunctionDir>> ListQivFunctions(const std::filesystem::path& root);
