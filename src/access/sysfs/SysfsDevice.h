#pragma once
// An open Qiv device under sysfs: its memory windows mapped from the
// resourceN files and entered in the layer's host window map, its I/O
// window reached through positioned reads and writes, and its chip, which
// is identified on first need the same way the bus scan does it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "access/ChipTypes.h"
#include "access/HostWindowMap.h"
#include "access/QivApi.h"
#include "access/sysfs/MappedBar.h"
#include "access/sysfs/PciFunctionDir.h"
#include "access/sysfs/ResourceTable.h"

class SysfsDevice final : public QivDevice {
public:
    // Maps every memory window and enters it in `windows`. Window 0 holds the
    // chip's registers and must map; other windows that cannot be mapped
    // are left out. nullptr with `error` set on failure.
    static std::shared_ptr<SysfsDevice> Open(const PciFunctionDir& function, HostWindowMap& windows,
                                             std::string& error);
    ~SysfsDevice() override;
    SysfsDevice(const SysfsDevice&) = delete;
    SysfsDevice& operator=(const SysfsDevice&) = delete;

    // Takes the windows out of the host window map; the mappings go when the
    // last operation still using them is done.
    void Close();

    const PciFunctionDir& Function() const { return m_function; }

    // Registers are dwords at multiples of 4 inside window 0.
    std::optional<uint32_t> ReadRegister(uint32_t offset) const;
    bool WriteRegister(uint32_t offset, uint32_t value) const;
    uint32_t RegisterWindowSize() const { return m_bars[0].mapping->Size(); }

    ChipType Chip();

    // Units of `width` bytes (1, 2 or 4) between `bytes` and the local bus,
    // through the local space window that currently shows the whole range.
    bool ReadLocal(uint32_t localAddress, std::span<uint8_t> bytes, int width);
    bool WriteLocal(uint32_t localAddress, std::span<const uint8_t> bytes, int width);

    // A port inside the device's I/O window (ports count from the window's
    // first port as the resource file gives it).
    std::optional<uint32_t> ReadPort(uint32_t port, int width) const;
    bool WritePort(uint32_t port, int width, uint32_t value) const;

    // Host addresses of the memory windows, the first port of the I/O
    // window, 0 for windows the device does not have.
    std::array<uint32_t, kPciBarCount> BaseAddresses() const { return m_baseAddresses; }

private:
    struct Window {
        BarResource resource;
        std::shared_ptr<MappedBar> mapping;  // memory windows only
    };
    struct LocalSpan {
        MappedBar* bar;
        uint32_t offset;
    };

    SysfsDevice(const PciFunctionDir& function, HostWindowMap& windows) : m_function(function), m_windows(&windows) {}
    // Moves one unit between the window at `offset` and the caller's bytes at `position`.
    using UnitMove = std::function<bool(MappedBar& bar, uint32_t offset, size_t position)>;

    std::optional<LocalSpan> FindLocalSpan(uint32_t localAddress, uint32_t byteCount);
    bool TransferLocal(uint32_t localAddress, size_t byteCount, int width, const UnitMove& move);
    std::optional<uint64_t> PortOffset(uint32_t port, int width, int& bar) const;

    PciFunctionDir m_function;
    HostWindowMap* m_windows;
    std::array<Window, kPciBarCount> m_bars{};
    std::array<uint32_t, kPciBarCount> m_baseAddresses{};
    std::mutex m_closeLock;
    bool m_entered = false;  // memory windows are in the host window map
    std::once_flag m_chipOnce;
    ChipType m_chip = ChipNone;
};
