/*
 * Finds Qiv PCI functions in a sysfs directory by strictly parsing each entry's name as a PCI
 * address and reading its vendor and device attribute files, then sorts them by address. The
 * helpers also build the location and name text the device library reports, and test a function
 * against a location filter in which FFFFFFFFh means any value.
 */
#include "access/sysfs/PciFunctionDir.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "access/ChipTypes.h"
#include "access/sysfs/SysfsText.h"

namespace {

// Exactly `digits` hexadecimal digits at the front of `text`, then `separator`
// (none when it is '\0').
bool TakeField(std::string_view& text, size_t digits, char separator, uint32_t& value) {
    if (text.size() < digits) return false;
    const std::string_view field = text.substr(0, digits);
    // Checking every character first means from_chars converts all of them, and at most four
    // digits always fit in 32 bits.
    if (!std::all_of(field.begin(), field.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    std::from_chars(field.data(), field.data() + field.size(), value, 16);
    text.remove_prefix(digits);
    if (separator == '\0') return true;
    if (text.empty() || text.front() != separator) return false;
    text.remove_prefix(1);
    return true;
}

bool FieldMatches(uint32_t filter, uint32_t actual) { return filter == 0xFFFFFFFF || filter == actual; }

std::optional<PciFunctionDir> ReadQivFunction(const std::filesystem::path& path) {
    const auto address = ParsePciAddress(path.filename().string());
    if (!address) return std::nullopt;
    const auto vendor = ReadHexAttribute(path / "vendor");
    if (!vendor || *vendor != kQivVendorId) return std::nullopt;
    const auto device = ReadHexAttribute(path / "device");
    // Rejecting values above FFFFh keeps the narrowing to 16 bits below lossless.
    if (!device || *device > 0xFFFF) return std::nullopt;
    return PciFunctionDir{path, *address, static_cast<uint16_t>(*vendor), static_cast<uint16_t>(*device)};
}

}  // namespace

std::optional<PciAddress> ParsePciAddress(std::string_view name) {
    PciAddress address;
    if (!TakeField(name, 4, ':', address.domain) || !TakeField(name, 2, ':', address.bus) ||
        !TakeField(name, 2, '.', address.slot) || !TakeField(name, 1, '\0', address.function) || !name.empty())
        return std::nullopt;
    // Slot and function must fit PCI's 5 and 3 bits. "0000:03:0e.0" gives bus 3, slot 0Eh and
    // function 0, while a trailing character leaves `name` non-empty and fails the parse.
    if (address.slot > 0x1F || address.function > 7) return std::nullopt;
    return address;
}

QivLocation PciFunctionDir::Location() const {
    QivLocation location{deviceId, vendorId, address.bus, address.slot, {}};
    location.SetSerialText(DeviceNameText(deviceId));
    return location;
}

std::string DeviceNameText(uint16_t deviceId) {
    char text[8];
    // "Pci" plus four digits and the terminator exactly fill the 8 bytes.
    std::snprintf(text, sizeof text, "Pci%04X", static_cast<unsigned>(deviceId));
    return text;
}

bool MatchesLocation(const PciFunctionDir& function, const QivLocation& filter) {
    return FieldMatches(filter.deviceId, function.deviceId) && FieldMatches(filter.vendorId, function.vendorId) &&
           FieldMatches(filter.busNumber, function.address.bus) &&
           FieldMatches(filter.slotNumber, function.address.slot);
}

std::optional<std::vector<PciFunctionDir>> ListQivFunctions(const std::filesystem::path& root) {
    std::error_code error;
    std::vector<PciFunctionDir> functions;
    for (std::filesystem::directory_iterator it(root, error), end; it != end; it.increment(error)) {
        if (auto function = ReadQivFunction(it->path())) functions.push_back(std::move(*function));
    }
    // An error while opening or stepping through the directory discards the partial list rather
    // than returning a subset.
    if (error) return std::nullopt;
    std::sort(functions.begin(), functions.end(),
              [](const PciFunctionDir& a, const PciFunctionDir& b) { return a.address < b.address; });
    return functions;
}
