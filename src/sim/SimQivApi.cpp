/*
 * Plays the QIV board library over a simulated PCI bus. Boards are found and opened by matching a
 * location; each open builds a Device whose address is the handle and maps its base address
 * registers and DMA buffer as host windows. Later calls find the Device under m_devicesLock, but
 * only while it is open, hold its board through a shared pointer and work under the board's lock.
 * Register, mailbox, doorbell and I/O port calls go to the chip, local-bus transfers go through
 * MoveUnits, and configuration calls find boards by bus and slot without a handle.
 */
#include "sim/SimQivApi.h"

#include <algorithm>
#include <cstring>

#include "sim/SimHostWindows.h"

// hostAddresses holds one host window address per base address register, 0 where there is none;
// open turns false on close so that Find refuses the handle.
struct SimQivApi::Device : QivDevice {
    std::shared_ptr<SimBoard> board;
    std::array<uint32_t, 6> hostAddresses{};
    uint32_t commonBufferAddress = 0;
    bool open = true;
};

namespace {

// A location field equal to this matches any value.
constexpr uint32_t kAny = 0xFFFFFFFF;

bool FieldMatches(uint32_t wanted, uint32_t actual) { return wanted == kAny || wanted == actual; }

bool Matches(SimBoard& board, const QivLocation& location) {
    auto lock = board.Lock();
    return FieldMatches(location.deviceId, board.DeviceId()) && FieldMatches(location.vendorId, board.VendorId()) &&
           FieldMatches(location.busNumber, board.Bus()) && FieldMatches(location.slotNumber, board.Slot());
}

// Bytes per unit of a width code, or 0 for an unknown code.
int UnitBytes(int widthCode) {
    switch (widthCode) {
        case QivWidth8: return 1;
        case QivWidth16: return 2;
        case QivWidth32: return 4;
        default: return 0;
    }
}

// A local-bus transfer of byteCount bytes in units of the width code, checked
// whole before the first unit moves. move(bus, address, bufferOffset, width)
// moves one unit.
template <typename MoveUnit>
int MoveUnits(SimBoard* board, uint32_t space, uint32_t localAddress, const void* buffer, uint32_t byteCount,
              int widthCode, MoveUnit move) {
    if (!board) return kSimInvalidHandle;
    const int width = UnitBytes(widthCode);
    // Only space 0 is served; the count must be whole units (6 bytes at width 4 is refused), and a
    // buffer is needed unless the count is 0.
    if (space != 0 || width == 0 || byteCount % static_cast<uint32_t>(width) != 0 || (!buffer && byteCount))
        return kSimInvalidArgument;
    auto lock = board->Lock();
    const SimLocalBus& bus = board->LocalBus();
    // Every byte is checked as decoded before any unit moves, so an unmapped range changes
    // nothing; a device refusing midway leaves the earlier units moved.
    if (!bus.Decodes(localAddress, byteCount)) return kSimInvalidArgument;
    for (uint32_t at = 0; at < byteCount; at += static_cast<uint32_t>(width))
        if (!move(bus, localAddress + at, at, width)) return kSimFailed;
    return kQivSuccess;
}

void Report(int* status, int value) {
    if (status) *status = value;
}

// The value a failed read returns, with its status.
uint32_t Failed(int* status, int value) {
    Report(status, value);
    return 0;
}

// The I/O register offset of `port` on the board, or a failure status.
int IoOffset(SimBoard& board, uint32_t port, int widthCode, uint32_t& offset) {
    const int width = UnitBytes(widthCode);
    if (width == 0) return kSimInvalidArgument;
    for (size_t bar = 0; bar < 6; ++bar) {
        if (board.Bar(bar).kind != SimBarKind::IoRegisters) continue;
        // The base comes from the BAR's configuration register, 10h plus 4 per BAR (BAR 1 at 14h),
        // with its two low flag bits cleared.
        const uint32_t base = board.Chip().Config().Read(static_cast<uint32_t>(0x10 + 4 * bar)) & ~3u;
        // Only the first I/O BAR is tried: with base E000h and size 100h, a 4-byte access at E0FEh
        // ends at E102h and fails as an invalid offset.
        if (port < base || uint64_t{port} + static_cast<uint32_t>(width) > uint64_t{base} + board.BarSize(bar))
            return kSimInvalidOffset;
        offset = port - base;
        return kQivSuccess;
    }
    return kSimNotSupported;
}

}  // namespace

SimQivApi::SimQivApi(SimBus bus) : m_bus(std::move(bus)) {}

SimQivApi::~SimQivApi() = default;

SimQivApi::Device* SimQivApi::Find(QivHandle handle) {
    std::lock_guard lock(m_devicesLock);
    for (auto& device : m_devices)
        if (device.get() == handle && device->open) return device.get();
    return nullptr;
}

std::shared_ptr<SimBoard> SimQivApi::BoardOf(QivHandle handle) {
    const Device* device = Find(handle);
    // The shared pointer keeps the board alive through the call even if the device is closed
    // meanwhile.
    return device ? device->board : nullptr;
}

void SimQivApi::UnmapWindows(Device& device) {
    for (uint32_t& address : device.hostAddresses) {
        if (address) HostWindows().Unmap(address);
        // Zeroed after unmapping, so a second call unmaps nothing.
        address = 0;
    }
    if (device.commonBufferAddress) HostWindows().Unmap(device.commonBufferAddress);
    device.commonBufferAddress = 0;
}

int SimQivApi::QivPciDeviceFind(QivLocation& location, uint32_t& request) {
    std::vector<std::shared_ptr<SimBoard>> found;
    for (size_t i = 0; i < m_bus.Count(); ++i)
        if (Matches(m_bus.Board(i), location)) found.push_back(m_bus.SharedBoard(i));

    // A count request only counts; the location is left as given.
    if (request == kQivFindCount) {
        request = static_cast<uint32_t>(found.size());
        return kQivSuccess;
    }
    // The injected find fault fails the chosen index before the range check.
    if (m_bus.findFailsAt == request) return kSimFailed;
    if (request >= found.size()) return kSimNoDevice;

    SimBoard& board = *found[request];
    auto lock = board.Lock();
    // Wildcards are replaced by the board's actual values, so the location can open that same
    // board.
    location.deviceId = board.DeviceId();
    location.vendorId = board.VendorId();
    location.busNumber = board.Bus();
    location.slotNumber = board.Slot();
    location.SetSerialText(board.Name());
    return kQivSuccess;
}

int SimQivApi::QivPciDeviceOpen(const QivLocation& location, QivHandle& handle) {
    std::shared_ptr<SimBoard> board;
    // The first match in bus order is opened, so a location with wildcards opens the first board
    // it fits.
    for (size_t i = 0; i < m_bus.Count() && !board; ++i)
        if (Matches(m_bus.Board(i), location)) board = m_bus.SharedBoard(i);
    if (!board) return kSimNoDevice;
    {
        auto lock = board->Lock();
        if (board->Faults().openFails) return kSimFailed;
    }

    auto device = std::make_unique<Device>();
    device->board = board;
    for (size_t bar = 0; bar < device->hostAddresses.size(); ++bar) {
        auto target = MakeBarWindow(board, bar);
        if (!target) continue;
        const auto address = HostWindows().Map(board->BarSize(bar), std::move(target));
        if (!address) {
            // Windows already mapped are unmapped, so a failed open leaves nothing mapped.
            UnmapWindows(*device);
            return kSimNoMemory;
        }
        device->hostAddresses[bar] = *address;
    }
    const auto buffer = HostWindows().Map(SimBoard::kCommonBufferSize, MakeCommonBufferWindow(board));
    if (!buffer) {
        UnmapWindows(*device);
        return kSimNoMemory;
    }
    device->commonBufferAddress = *buffer;

    // The handle becomes valid only once every window is mapped.
    std::lock_guard lock(m_devicesLock);
    handle = device.get();
    m_devices.push_back(std::move(device));
    return kQivSuccess;
}

int SimQivApi::QivPciDeviceClose(QivHandle handle) {
    Device* device = Find(handle);
    if (!device) return kSimInvalidHandle;
    {
        auto lock = device->board->Lock();
        // The injected close fault leaves the device open and its windows mapped.
        if (device->board->Faults().closeFails) return kSimFailed;
    }
    {
        std::lock_guard lock(m_devicesLock);
        if (!device->open) return kSimInvalidHandle;  // closed meanwhile by another thread
        device->open = false;
    }
    // Unmapped after the list lock is released; the device stays in the list, closed.
    UnmapWindows(*device);
    return kQivSuccess;
}

uint32_t SimQivApi::QivRegisterRead(QivHandle handle, uint32_t offset, int* status) {
    const auto board = BoardOf(handle);
    if (!board) return Failed(status, kSimInvalidHandle);
    auto lock = board->Lock();
    if (!board->Chip().HasRegister(offset)) return Failed(status, kSimInvalidOffset);
    board->Chip().NotePciRead();
    // The read is noted and the chip ticks before the value is taken, so the returned value
    // reflects that tick.
    board->Chip().Tick();
    Report(status, kQivSuccess);
    return board->Chip().Register(offset);
}

int SimQivApi::QivRegisterWrite(QivHandle handle, uint32_t offset, uint32_t value) {
    const auto board = BoardOf(handle);
    if (!board) return kSimInvalidHandle;
    auto lock = board->Lock();
    const auto failsAt = board->Faults().registerWriteFailsAt;
    // The injected fault fails one offset, or every offset with kAnyRegister, before the chip sees
    // the write.
    if (failsAt && (*failsAt == offset || *failsAt == SimBoardFaults::kAnyRegister)) return kSimFailed;
    if (!board->Chip().WriteRegister(offset, value, SimSide::Pci)) return kSimInvalidOffset;
    // The register holds the value before the board reacts, so a failed status can follow a stored
    // value.
    return board->HostWroteRegister(offset) ? kQivSuccess : kSimFailed;
}

int SimQivApi::QivRegisterReadAll(QivHandle handle, uint32_t offset, uint32_t byteCount, uint32_t* buffer) {
    const auto board = BoardOf(handle);
    if (!board) return kSimInvalidHandle;
    if (!buffer || byteCount % 4 != 0) return kSimInvalidArgument;
    auto lock = board->Lock();
    SimChip& chip = board->Chip();
    // Only the first and last dwords are checked: offset 40h with 16 bytes checks 40h and 4Ch; a
    // count of 0 checks nothing.
    if (byteCount > 0 && (!chip.HasRegister(offset) || !chip.HasRegister(offset + byteCount - 4)))
        return kSimInvalidOffset;
    // One tick covers the whole block, and the read is not noted.
    chip.Tick();
    for (uint32_t i = 0; i < byteCount / 4; ++i) buffer[i] = chip.Register(offset + 4 * i);
    return kQivSuccess;
}

uint32_t SimQivApi::QivPciConfigRegisterRead(uint32_t bus, uint32_t slot, uint32_t offset, int* status) {
    const auto board = m_bus.Find(bus, slot);
    if (!board) return Failed(status, kSimNoDevice);
    if (offset % 4 != 0 || offset >= SimConfigSpace::kBytes) return Failed(status, kSimInvalidOffset);
    auto lock = board->Lock();
    Report(status, kQivSuccess);
    return board->Chip().Config().Read(offset);
}

int SimQivApi::QivPciConfigRegisterWrite(uint32_t bus, uint32_t slot, uint32_t offset, const uint32_t* value) {
    const auto board = m_bus.Find(bus, slot);
    if (!board) return kSimNoDevice;
    if (!value) return kSimInvalidArgument;
    if (offset % 4 != 0 || offset >= SimConfigSpace::kBytes) return kSimInvalidOffset;
    auto lock = board->Lock();
    board->Chip().Config().Write(offset, *value);
    return kQivSuccess;
}

int SimQivApi::QivPciConfigRegisterReadAll(uint32_t bus, uint32_t slot, uint32_t* buffer) {
    const auto board = m_bus.Find(bus, slot);
    if (!board) return kSimNoDevice;
    if (!buffer) return kSimInvalidArgument;
    auto lock = board->Lock();
    for (uint32_t i = 0; i < kPciConfigDwords; ++i) buffer[i] = board->Chip().Config().Read(4 * i);
    return kQivSuccess;
}

uint32_t SimQivApi::QivRegisterMailboxRead(QivHandle handle, uint32_t mailbox, int* status) {
    const auto board = BoardOf(handle);
    if (!board) return Failed(status, kSimInvalidHandle);
    auto lock = board->Lock();
    const auto offset = board->Chip().MailboxOffset(mailbox);
    if (!offset) return Failed(status, kSimNotSupported);
    // The read is noted, but the chip does not tick.
    board->Chip().NotePciRead();
    Report(status, kQivSuccess);
    return board->Chip().Register(*offset);
}

int SimQivApi::QivRegisterMailboxWrite(QivHandle handle, uint32_t mailbox, uint32_t value) {
    const auto board = BoardOf(handle);
    if (!board) return kSimInvalidHandle;
    auto lock = board->Lock();
    const auto offset = board->Chip().MailboxOffset(mailbox);
    if (!offset) return kSimNotSupported;
    // Success is returned once the mailbox exists, whatever WriteRegister reports.
    board->Chip().WriteRegister(*offset, value, SimSide::Pci);
    return kQivSuccess;
}

void SimQivApi::QivRegisterDoorbellSet(QivHandle handle, uint32_t value) {
    const auto board = BoardOf(handle);
    if (!board) return;
    auto lock = board->Lock();
    // A bad handle or a chip without a PCI-to-local doorbell makes the call do nothing, and it has
    // no status to say so.
    if (const auto doorbell = board->Chip().Layout().pciToLocalDoorbell)
        board->Chip().WriteRegister(*doorbell, value, SimSide::Pci);
}

int SimQivApi::QivBusIopRead(QivHandle handle, uint32_t space, uint32_t localAddress, int /*remap*/, uint8_t* buffer,
                             uint32_t byteCount, int widthCode) {
    // The remap argument is ignored; local addresses are used as given.
    return MoveUnits(BoardOf(handle).get(), space, localAddress, buffer, byteCount, widthCode,
                     [buffer](const SimLocalBus& bus, uint32_t address, uint32_t at, int width) {
                         uint32_t value = 0;
                         if (!bus.Read(address, width, value)) return false;
                         for (int i = 0; i < width; ++i)
                             buffer[at + static_cast<uint32_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
                         return true;
                     });
}

int SimQivApi::QivBusIopWrite(QivHandle handle, uint32_t space, uint32_t localAddress, int /*remap*/,
                              const uint8_t* buffer, uint32_t byteCount, int widthCode) {
    return MoveUnits(BoardOf(handle).get(), space, localAddress, buffer, byteCount, widthCode,
                     [buffer](const SimLocalBus& bus, uint32_t address, uint32_t at, int width) {
                         uint32_t value = 0;
                         // Units are gathered from the buffer little-endian, highest byte shifted
                         // in first.
                         for (int i = width - 1; i >= 0; --i) value = value << 8 | buffer[at + static_cast<uint32_t>(i)];
                         return bus.Write(address, width, value);
                     });
}

uint8_t SimQivApi::QivSerialEepromPresent(QivHandle handle, int* status) {
    const auto board = BoardOf(handle);
    if (!board) {
        Report(status, kSimInvalidHandle);
        return 0;
    }
    auto lock = board->Lock();
    Report(status, kQivSuccess);
    return board->Chip().EepromPresent() ? 1 : 0;
}

int SimQivApi::QivSerialEepromRead(QivHandle handle, uint32_t /*eepromType*/, uint16_t* buffer, uint32_t byteCount) {
    const auto board = BoardOf(handle);
    if (!board) return kSimInvalidHandle;
    auto lock = board->Lock();
    const SimChip& chip = board->Chip();
    if (!chip.EepromPresent()) return kSimNotSupported;
    // The count must be exactly the EEPROM's size in bytes, two per word.
    if (!buffer || byteCount != chip.Eeprom().size() * 2) return kSimInvalidArgument;
    std::copy(chip.Eeprom().begin(), chip.Eeprom().end(), buffer);
    return kQivSuccess;
}

int SimQivApi::QivSerialEepromWrite(QivHandle handle, uint32_t /*eepromType*/, const uint16_t* buffer,
                                    uint32_t byteCount) {
    const auto board = BoardOf(handle);
    if (!board) return kSimInvalidHandle;
    auto lock = board->Lock();
    SimChip& chip = board->Chip();
    if (!chip.EepromPresent()) return kSimNotSupported;
    if (!buffer || byteCount != chip.Eeprom().size() * 2) return kSimInvalidArgument;
    // byteCount 256 gives a span of 128 words.
    const bool kept = chip.WriteEeprom(std::span(buffer, byteCount / 2));
    std::lock_guard errorLock(m_errorLock);
    // The last error is replaced after every write, whether it succeeded or not.
    m_lastError = chip.EepromWriteFault();
    return kept ? kQivSuccess : kSimFailed;
}

std::string SimQivApi::LastError() const {
    std::lock_guard lock(m_errorLock);
    return m_lastError;
}

int SimQivApi::QivPciBaseAddressesGet(QivHandle handle, uint32_t addresses[6]) {
    const Device* device = Find(handle);
    if (!device) return kSimInvalidHandle;
    if (!addresses) return kSimInvalidArgument;
    // All six addresses are copied, 0 for BARs without a window.
    std::copy(device->hostAddresses.begin(), device->hostAddresses.end(), addresses);
    return kQivSuccess;
}

int SimQivApi::QivPciCommonBufferGet(QivHandle handle, QivCommonBuffer& buffer) {
    const Device* device = Find(handle);
    if (!device) return kSimInvalidHandle;
    buffer.virtualAddress = device->commonBufferAddress;
    buffer.physicalAddress = device->board->CommonBufferPhysicalAddress();
    buffer.size = SimBoard::kCommonBufferSize;
    return kQivSuccess;
}

uint32_t SimQivApi::QivIoPortRead(QivHandle handle, uint32_t port, int widthCode, int* status) {
    const auto board = BoardOf(handle);
    if (!board) return Failed(status, kSimInvalidHandle);
    auto lock = board->Lock();
    uint32_t offset = 0, value = 0;
    const int result = IoOffset(*board, port, widthCode, offset);
    if (result != kQivSuccess) return Failed(status, result);
    // The port's offset within the I/O BAR is read as a register of that width.
    if (!board->Chip().LoadRegister(offset, UnitBytes(widthCode), value)) return Failed(status, kSimInvalidOffset);
    Report(status, kQivSuccess);
    return value;
}

int SimQivApi::QivIoPortWrite(QivHandle handle, uint32_t port, int widthCode, const uint32_t* value) {
    const auto board = BoardOf(handle);
    if (!board) return kSimInvalidHandle;
    if (!value) return kSimInvalidArgument;
    auto lock = board->Lock();
    uint32_t offset = 0;
    const int result = IoOffset(*board, port, widthCode, offset);
    if (result != kQivSuccess) return result;
    return board->Chip().StoreRegister(offset, UnitBytes(widthCode), *value, SimSide::Pci) ? kQivSuccess
                                                                                              : kSimInvalidOffset;
}

int SimQivApi::QivSdkVersion(uint8_t& major, uint8_t& minor, uint8_t& revision) {
    // The simulated library's own version.
    major = 1;
    minor = 0;
    revision = 0;
    return kQivSuccess;
}
