/*
 * Implements the device library over sysfs: calls given a handle go through Lookup to an open
 * SysfsDevice, calls given a bus and slot go through FindFunction to a function directory and its
 * config file, and the access is then passed to the device or to that file. Open devices live as
 * shared pointers in m_open, and a handle is a device's raw pointer. m_lock guards m_open together
 * with m_lastError. Every failure goes through Fail, which stores the reason for LastError and
 * returns the status. The EEPROM and common buffer calls fail with kSysfsUnsupported whatever
 * their arguments.
 */
#include "access/sysfs/SysfsQivApi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "access/ChipWindowLayout.h"
#include "access/sysfs/ConfigSpaceFile.h"
#include "access/sysfs/PosixFile.h"
#include "access/sysfs/SysfsDevice.h"

namespace {

constexpr const char* kNoEeprom = "EEPROM access is not available on this backend";
constexpr const char* kNoCommonBuffer = "There is no DMA common buffer on this backend";

// Upper-case hexadecimal with a trailing h, the style of every error text here: 255 gives "FFh"
// and 4096 gives "1000h". The 24-byte buffer holds the 16 digits of the largest 64-bit value, the
// h and the terminator.
std::string Hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%llXh", static_cast<unsigned long long>(value));
    return text;
}

// Bytes per unit of a width code, 0 for an unknown code.
int WidthBytes(int widthCode) {
    // The result goes unchecked to ReadLocal, WriteLocal, ReadPort and WritePort, so an unknown
    // code reaches them as width 0.
    switch (widthCode) {
        case QivWidth8: return 1;
        case QivWidth16: return 2;
        case QivWidth32: return 4;
        default: return 0;
    }
}

// The read calls that return a value take their status as an optional pointer. With null the
// status is dropped, but Fail has already stored the reason for LastError.
void SetStatus(int* status, int value) {
    if (status) *status = value;
}

QivLocation BusSlotFilter(uint32_t bus, uint32_t slot) {
    QivLocation filter;
    filter.busNumber = bus;
    filter.slotNumber = slot;
    return filter;
}

}  // namespace

SysfsQivApi::SysfsQivApi(std::filesystem::path root) : m_root(std::move(root)) {}

SysfsQivApi::~SysfsQivApi() {
    for (const auto& device : m_open) device->Close();
}

// Copied out under the lock because Fail may rewrite the text from another thread. The text is
// shared by all handles and calls, so it holds the reason of the latest failure anywhere.
std::string SysfsQivApi::LastError() const {
    std::lock_guard lock(m_lock);
    return m_lastError;
}

// Stores the reason and hands the status back, so callers can write return Fail(...) or
// SetStatus(status, Fail(...)). No successful call clears the text, so after a success it still
// holds the last failure.
int SysfsQivApi::Fail(int status, std::string reason) {
    std::lock_guard lock(m_lock);
    m_lastError = std::move(reason);
    return status;
}

int SysfsQivApi::InvalidHandle() { return Fail(kSysfsInvalidHandle, "The device handle is not open"); }

// A linear search matches the handle against the raw pointers in m_open, and a closed or unknown
// handle gives nullptr. The shared pointer is copied out, so the device stays alive past the lock
// and past any concurrent close for the length of the call.
std::shared_ptr<SysfsDevice> SysfsQivApi::Lookup(QivHandle handle) const {
    std::lock_guard lock(m_lock);
    const auto it = std::find_if(m_open.begin(), m_open.end(), [&](const auto& d) { return d.get() == handle; });
    return it == m_open.end() ? nullptr : *it;
}

std::optional<std::vector<PciFunctionDir>> SysfsQivApi::Functions(int& status) {
    auto functions = ListQivFunctions(m_root);
    if (!functions) status = Fail(kSysfsFileError, "Unable to read the PCI device directory " + m_root.string());
    return functions;
}

std::optional<PciFunctionDir> SysfsQivApi::FindFunction(const QivLocation& filter, int& status) {
    const auto functions = Functions(status);
    if (!functions) return std::nullopt;
    const auto it = std::find_if(functions->begin(), functions->end(),
                                 [&](const PciFunctionDir& f) { return MatchesLocation(f, filter); });
    if (it == functions->end()) {
        status =
            Fail(kSysfsNoDevice, "No Qiv device at bus " + Hex(filter.busNumber) + ", slot " + Hex(filter.slotNumber));
        return std::nullopt;
    }
    return *it;
}

std::optional<std::filesystem::path> SysfsQivApi::ConfigFile(uint32_t bus, uint32_t slot, int& status) {
    const auto function = FindFunction(BusSlotFilter(bus, slot), status);
    if (!function) return std::nullopt;
    return function->path / "config";
}

// Works in two modes chosen by request. kQivFindCount asks for the number of matching functions,
// which is written back into request. Any other value is a zero-based position among the matches,
// and that match's location replaces location. With three matches, request 2 yields the third and
// request 3 fails with kSysfsNoDevice. The count test comes first, so kQivFindCount never works as
// a position.
int SysfsQivApi::QivPciDeviceFind(QivLocation& location, uint32_t& request) {
    int status = kQivSuccess;
    const auto functions = Functions(status);
    if (!functions) return status;
    std::vector<const PciFunctionDir*> matches;
    for (const auto& function : *functions)
        if (MatchesLocation(function, location)) matches.push_back(&function);
    if (request == kQivFindCount) {
        request = static_cast<uint32_t>(matches.size());
        return kQivSuccess;
    }
    if (request >= matches.size()) return Fail(kSysfsNoDevice, "No Qiv device at position " + std::to_string(request));
    location = matches[request]->Location();
    return kQivSuccess;
}

int SysfsQivApi::QivPciDeviceOpen(const QivLocation& location, QivHandle& handle) {
    // Cleared first, so every failure path leaves the caller with a null handle.
    handle = nullptr;
    int status = kQivSuccess;
    const auto function = FindFunction(location, status);
    if (!function) return status;
    std::string error;
    auto device = SysfsDevice::Open(*function, HostWindows(), error);
    if (!device) return Fail(kSysfsFileError, error);
    // The device enters m_open only once it has opened, and its pointer becomes the handle. Each
    // open adds a new entry, so opening one location twice gives two devices with two handles.
    std::lock_guard lock(m_lock);
    m_open.push_back(device);
    handle = device.get();
    return kQivSuccess;
}

// The entry is taken out under the lock, and the device is closed after the lock is released. A
// second close of the same handle no longer finds it and fails as an invalid handle.
int SysfsQivApi::QivPciDeviceClose(QivHandle handle) {
    std::shared_ptr<SysfsDevice> device;
    {
        std::lock_guard lock(m_lock);
        const auto it = std::find_if(m_open.begin(), m_open.end(), [&](const auto& d) { return d.get() == handle; });
        if (it != m_open.end()) {
            device = *it;
            m_open.erase(it);
        }
    }
    if (!device) return InvalidHandle();
    device->Close();
    return kQivSuccess;
}

// Every failure returns 0, so only the status tells a failed read from a register that holds 0.
uint32_t SysfsQivApi::QivRegisterRead(QivHandle handle, uint32_t offset, int* status) {
    const auto device = Lookup(handle);
    if (!device) {
        SetStatus(status, InvalidHandle());
        return 0;
    }
    const auto value = device->ReadRegister(offset);
    SetStatus(status, value ? kQivSuccess : Fail(kSysfsOutOfRange, "No register at offset " + Hex(offset)));
    return value.value_or(0);
}

int SysfsQivApi::QivRegisterWrite(QivHandle handle, uint32_t offset, uint32_t value) {
    const auto device = Lookup(handle);
    if (!device) return InvalidHandle();
    if (!device->WriteRegister(offset, value)) return Fail(kSysfsOutOfRange, "No register at offset " + Hex(offset));
    return kQivSuccess;
}

int SysfsQivApi::QivRegisterReadAll(QivHandle handle, uint32_t offset, uint32_t byteCount, uint32_t* buffer) {
    const auto device = Lookup(handle);
    if (!device) return InvalidHandle();
    // Computed in 64 bits so that an offset near the top of the 32-bit range does not wrap: offset
    // 10h with 8 bytes gives "Registers 10h to 18h".
    const std::string range = "Registers " + Hex(offset) + " to " + Hex(uint64_t{offset} + byteCount);
    // Offset and count must be multiples of 4 bytes. A count of 0 needs no buffer and reads
    // nothing once the range check passes.
    if (offset % 4 != 0 || byteCount % 4 != 0 || (byteCount != 0 && !buffer))
        return Fail(kSysfsOutOfRange, range + " are not whole registers");
    // Checked as a whole, so a group running past the end fills nothing.
    if (uint64_t{offset} + byteCount > device->RegisterWindowSize())
        return Fail(kSysfsOutOfRange, range + " are not all inside the register window");
    for (uint32_t i = 0; i < byteCount / 4; ++i) buffer[i] = device->ReadRegister(offset + 4 * i).value_or(0);
    return kQivSuccess;
}

uint32_t SysfsQivApi::QivPciConfigRegisterRead(uint32_t bus, uint32_t slot, uint32_t offset, int* status) {
    int result = kQivSuccess;
    const auto config = ConfigFile(bus, slot, result);
    // The read runs only when the function was found; otherwise result already holds the failure
    // from ConfigFile. In both cases a failure returns 0.
    const auto value = config ? ReadConfigDword(*config, offset) : std::nullopt;
    if (config && !value)
        result =
            Fail(kSysfsFileError, "Unable to read configuration offset " + Hex(offset) + " from " + config->string());
    SetStatus(status, result);
    return value.value_or(0);
}

int SysfsQivApi::QivPciConfigRegisterWrite(uint32_t bus, uint32_t slot, uint32_t offset, const uint32_t* value) {
    int result = kQivSuccess;
    const auto config = ConfigFile(bus, slot, result);
    if (!config) return result;
    // Checked after the lookup, so a missing device is reported before a missing value.
    if (!value) return Fail(kSysfsFileError, "No value to write to configuration offset " + Hex(offset));
    errno = 0;  // so that only this write's own failure can read as a refused permission
    if (!WriteConfigDword(*config, offset, *value)) {
        if (PermissionRefused()) return Fail(kSysfsFileError, OpenFailureText(*config));
        return Fail(kSysfsFileError, "Unable to write configuration offset " + Hex(offset) + " of " + config->string());
    }
    return kQivSuccess;
}

int SysfsQivApi::QivPciConfigRegisterReadAll(uint32_t bus, uint32_t slot, uint32_t* buffer) {
    int result = kQivSuccess;
    const auto config = ConfigFile(bus, slot, result);
    if (!config) return result;
    if (!buffer || !ReadConfigSpace(*config, std::span<uint32_t, kPciConfigDwords>(buffer, kPciConfigDwords)))
        return Fail(kSysfsFileError, "Unable to read the configuration header from " + config->string());
    return kQivSuccess;
}

std::optional<uint32_t> SysfsQivApi::MailboxOffset(SysfsDevice& device, uint32_t mailbox, int& status) {
    // The chip's window layout maps a mailbox number to its register offset. No layout, or an
    // empty mailbox list, means the chip has no mailboxes and the call is unsupported. A number
    // past the end of the list is out of range: with eight mailboxes, mailbox 8 fails.
    const ChipWindowLayout* layout = WindowLayoutFor(device.Chip());
    if (!layout || layout->mailboxes.empty()) {
        status = Fail(kSysfsUnsupported, "The chip of this device has no mailboxes");
        return std::nullopt;
    }
    if (mailbox >= layout->mailboxes.size()) {
        status = Fail(kSysfsOutOfRange, "There is no mailbox " + std::to_string(mailbox));
        return std::nullopt;
    }
    return layout->mailboxes[mailbox];
}

uint32_t SysfsQivApi::QivRegisterMailboxRead(QivHandle handle, uint32_t mailbox, int* status) {
    const auto device = Lookup(handle);
    // Each step runs only when the step before it succeeded, so result keeps the status of the
    // first failure: an invalid handle, then a missing mailbox, then an unmapped register.
    int result = device ? kQivSuccess : InvalidHandle();
    const auto offset = device ? MailboxOffset(*device, mailbox, result) : std::nullopt;
    const auto value = offset ? device->ReadRegister(*offset) : std::nullopt;
    if (offset && !value) result = Fail(kSysfsOutOfRange, "Mailbox register " + Hex(*offset) + " is not mapped");
    SetStatus(status, result);
    return value.value_or(0);
}

int SysfsQivApi::QivRegisterMailboxWrite(QivHandle handle, uint32_t mailbox, uint32_t value) {
    const auto device = Lookup(handle);
    if (!device) return InvalidHandle();
    int result = kQivSuccess;
    const auto offset = MailboxOffset(*device, mailbox, result);
    if (!offset) return result;
    if (!device->WriteRegister(*offset, value))
        return Fail(kSysfsOutOfRange, "Mailbox register " + Hex(*offset) + " is not mapped");
    return kQivSuccess;
}

// No status is returned, so a failure here shows only through LastError.
void SysfsQivApi::QivRegisterDoorbellSet(QivHandle handle, uint32_t value) {
    const auto device = Lookup(handle);
    if (!device) {
        InvalidHandle();
        return;
    }
    const ChipWindowLayout* layout = WindowLayoutFor(device->Chip());
    const auto doorbell = layout ? layout->pciToLocalDoorbell : std::nullopt;
    if (!doorbell) {
        Fail(kSysfsUnsupported, "The chip of this device has no doorbell");
        return;
    }
    if (!device->WriteRegister(*doorbell, value))
        Fail(kSysfsOutOfRange, "Doorbell register " + Hex(*doorbell) + " is not mapped");
}

// Holds the checks that both directions share: the handle must be open, the space must be local
// space 0, and a buffer is needed whenever byteCount is not 0. Then move does the transfer with
// the width in bytes. If move returns false, the call fails as out of range, naming the address,
// the count and the width code. A zero byteCount with no buffer still reaches move.
int SysfsQivApi::TransferLocal(QivHandle handle, uint32_t space, uint32_t localAddress, uint32_t byteCount,
                               bool hasBuffer, int widthCode, const LocalMove& move) {
    const auto device = Lookup(handle);
    if (!device) return InvalidHandle();
    if (space != 0) return Fail(kSysfsUnsupported, "Only local space 0 is reachable");
    if (byteCount != 0 && !hasBuffer) return Fail(kSysfsOutOfRange, "No buffer for the transfer");
    if (!move(*device, WidthBytes(widthCode)))
        return Fail(kSysfsOutOfRange, "No enabled local space window shows " + Hex(byteCount) +
                                          " bytes at local address " + Hex(localAddress) + " in width code " +
                                          std::to_string(widthCode));
    return kQivSuccess;
}

// The remap argument asks the library to move a window onto the address if
// needed; windows stay where the program put them, so it is not used.
int SysfsQivApi::QivBusIopRead(QivHandle handle, uint32_t space, uint32_t localAddress, int /*remap*/, uint8_t* buffer,
                               uint32_t byteCount, int widthCode) {
    // The lambda captures by reference, which holds because TransferLocal calls it before it
    // returns.
    return TransferLocal(handle, space, localAddress, byteCount, buffer != nullptr, widthCode,
                         [&](SysfsDevice& device, int width) {
                             return device.ReadLocal(localAddress, {buffer, byteCount}, width);
                         });
}

int SysfsQivApi::QivBusIopWrite(QivHandle handle, uint32_t space, uint32_t localAddress, int /*remap*/,
                                const uint8_t* buffer, uint32_t byteCount, int widthCode) {
    return TransferLocal(handle, space, localAddress, byteCount, buffer != nullptr, widthCode,
                         [&](SysfsDevice& device, int width) {
                             return device.WriteLocal(localAddress, {buffer, byteCount}, width);
                         });
}

uint8_t SysfsQivApi::QivSerialEepromPresent(QivHandle /*handle*/, int* status) {
    SetStatus(status, Fail(kSysfsUnsupported, kNoEeprom));
    return 0;
}

int SysfsQivApi::QivSerialEepromRead(QivHandle /*handle*/, uint32_t /*eepromType*/, uint16_t* /*buffer*/,
                                     uint32_t /*byteCount*/) {
    return Fail(kSysfsUnsupported, kNoEeprom);
}

int SysfsQivApi::QivSerialEepromWrite(QivHandle /*handle*/, uint32_t /*eepromType*/, const uint16_t* /*buffer*/,
                                      uint32_t /*byteCount*/) {
    return Fail(kSysfsUnsupported, kNoEeprom);
}

int SysfsQivApi::QivPciBaseAddressesGet(QivHandle handle, uint32_t addresses[6]) {
    const auto device = Lookup(handle);
    if (!device) return InvalidHandle();
    const auto bases = device->BaseAddresses();
    std::copy(bases.begin(), bases.end(), addresses);
    return kQivSuccess;
}

int SysfsQivApi::QivPciCommonBufferGet(QivHandle /*handle*/, QivCommonBuffer& buffer) {
    // Reset first so the caller never reads stale fields after the failure.
    buffer = QivCommonBuffer{};
    return Fail(kSysfsUnsupported, kNoCommonBuffer);
}

uint32_t SysfsQivApi::QivIoPortRead(QivHandle handle, uint32_t port, int widthCode, int* status) {
    const auto device = Lookup(handle);
    if (!device) {
        SetStatus(status, InvalidHandle());
        return 0;
    }
    const auto value = device->ReadPort(port, WidthBytes(widthCode));
    SetStatus(status, value
                          ? kQivSuccess
                          : Fail(kSysfsOutOfRange, "Unable to read port " + Hex(port) + " of the device's I/O window"));
    return value.value_or(0);
}

int SysfsQivApi::QivIoPortWrite(QivHandle handle, uint32_t port, int widthCode, const uint32_t* value) {
    const auto device = Lookup(handle);
    if (!device) return InvalidHandle();
    // A null value pointer fails the same way as a port the device refuses.
    if (!value || !device->WritePort(port, WidthBytes(widthCode), *value))
        return Fail(kSysfsOutOfRange, "Unable to write port " + Hex(port) + " of the device's I/O window");
    return kQivSuccess;
}

int SysfsQivApi::QivSdkVersion(uint8_t& major, uint8_t& minor, uint8_t& revision) {
    major = TARVIK_VERSION_MAJOR;
    minor = TARVIK_VERSION_MINOR;
    revision = TARVIK_VERSION_PATCH;
    return kQivSuccess;
}
