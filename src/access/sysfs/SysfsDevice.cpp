/*
 * Opens a Qiv device from its sysfs function directory and serves register, local-bus and port
 * access over it. Open parses the resource table, maps each memory window through MappedBar and
 * enters it in the shared host window map, recording the host addresses; Close takes them out
 * again. Register access goes through window 0. Local-bus transfers go through whichever window
 * the chip's range and remap registers currently aim at the requested addresses. Ports are reached
 * by positioned reads and writes of the resourceN file, and the chip type is recognised once, on
 * first need.
 */
#include "access/sysfs/SysfsDevice.h"

#include <algorithm>
#include <cstring>

#include "access/ChipRecognition.h"
#include "access/ChipWindowLayout.h"
#include "access/sysfs/PosixFile.h"
#include "access/sysfs/SysfsText.h"

namespace {

bool ValidWidth(int width) { return width == 1 || width == 2 || width == 4; }

std::filesystem::path ResourceFile(const std::filesystem::path& device, size_t bar) {
    return device / ("resource" + std::to_string(bar));
}

}  // namespace

std::shared_ptr<SysfsDevice> SysfsDevice::Open(const PciFunctionDir& function, HostWindowMap& windows,
                                               std::string& error) {
    const auto resourceFile = function.path / "resource";
    const auto text = ReadSmallFile(resourceFile);
    const auto table = text ? ParseResourceTable(*text) : std::nullopt;
    if (!table) {
        error = "Unable to read the window list " + resourceFile.string();
        return nullptr;
    }
    if ((*table)[0].kind != BarKind::Memory) {
        error = function.path.string() + " has no memory-mapped register window";
        return nullptr;
    }

    // Window 0 is handled first, so a failure to map it returns before anything is entered in the
    // host window map, and the destructor's Close then finds m_entered false.
    std::shared_ptr<SysfsDevice> device(new SysfsDevice(function, windows));
    for (size_t bar = 0; bar < table->size(); ++bar) {
        const BarResource& resource = (*table)[bar];
        Window& window = device->m_bars[bar];
        window.resource = resource;
        // An I/O window reports its first port as its base address when that port fits in 32 bits.
        if (resource.kind == BarKind::Io && resource.start <= 0xFFFFFFFFu)
            device->m_baseAddresses[bar] = static_cast<uint32_t>(resource.start);
        if (resource.kind != BarKind::Memory) continue;
        std::string barError;
        window.mapping = MappedBar::Map(ResourceFile(function.path, bar), resource.size, barError);
        if (!window.mapping && bar == 0) {
            error = barError;
            return nullptr;
        }
        if (window.mapping)
            device->m_baseAddresses[bar] = windows.Map(window.mapping->Size(), window.mapping).value_or(0);
    }
    device->m_entered = true;
    return device;
}

SysfsDevice::~SysfsDevice() { Close(); }

void SysfsDevice::Close() {
    // The lock and the m_entered flag make a second Close, or the destructor after one, do
    // nothing.
    std::lock_guard lock(m_closeLock);
    if (!m_entered) return;
    for (size_t bar = 0; bar < m_bars.size(); ++bar) {
        if (m_bars[bar].mapping && m_baseAddresses[bar] != 0) m_windows->Unmap(m_baseAddresses[bar]);
    }
    m_entered = false;
}

std::optional<uint32_t> SysfsDevice::ReadRegister(uint32_t offset) const {
    uint32_t value = 0;
    // Load refuses offsets that are not dword-aligned or that lie past window 0, which gives
    // nullopt.
    if (!m_bars[0].mapping->Load(offset, 4, value)) return std::nullopt;
    return value;
}

bool SysfsDevice::WriteRegister(uint32_t offset, uint32_t value) const {
    return m_bars[0].mapping->Store(offset, 4, value);
}

ChipType SysfsDevice::Chip() {
    std::call_once(m_chipOnce, [this] {
        // The recogniser sees unreadable registers as 0, and call_once keeps recognition to a
        // single run across threads.
        m_chip = RecogniseChipType([this](uint32_t offset) { return ReadRegister(offset).value_or(0); },
                                   DeviceNameText(m_function.deviceId));
    });
    return m_chip;
}

std::optional<SysfsDevice::LocalSpan> SysfsDevice::FindLocalSpan(uint32_t localAddress, uint32_t byteCount) {
    const ChipWindowLayout* layout = WindowLayoutFor(Chip());
    if (!layout) return std::nullopt;
    for (const LocalSpaceWindow& space : layout->localSpaces) {
        MappedBar* bar = m_bars[static_cast<size_t>(space.bar)].mapping.get();
        // The range and remap registers are read on every call, so a window the chip has moved is
        // followed on the next transfer.
        const auto range = ReadRegister(space.rangeRegister);
        const auto remap = ReadRegister(space.remapRegister);
        if (!bar || !range || !remap) continue;
        const auto local = DecodeLocalRange(*range, *remap);
        if (!local || localAddress < local->base) continue;
        // The space's size is clipped to what was actually mapped.
        const uint64_t size = std::min<uint64_t>(local->size, bar->Size());
        const uint64_t offset = localAddress - local->base;
        // The first space holding the whole range wins. For base 20000000h with 100000h bytes
        // shown, address 200FFFF0h with 16 bytes gives offset FFFF0h, while 32 bytes falls through
        // to the next space.
        if (offset + byteCount <= size) return LocalSpan{bar, static_cast<uint32_t>(offset)};
    }
    return std::nullopt;
}

bool SysfsDevice::TransferLocal(uint32_t localAddress, size_t byteCount, int width, const UnitMove& move) {
    const auto unit = static_cast<size_t>(width);
    // byteCount must be whole units and fit in 32 bits so that it can be passed to FindLocalSpan.
    if (!ValidWidth(width) || byteCount % unit != 0 || byteCount > 0xFFFFFFFFu) return false;
    const auto span = FindLocalSpan(localAddress, static_cast<uint32_t>(byteCount));
    // Every unit shares the first one's alignment, so a transfer never stops half way.
    if (!span || span->offset % unit != 0) return false;
    for (size_t done = 0; done < byteCount; done += unit) {
        if (!move(*span->bar, span->offset + static_cast<uint32_t>(done), done)) return false;
    }
    return true;
}

bool SysfsDevice::ReadLocal(uint32_t localAddress, std::span<uint8_t> bytes, int width) {
    return TransferLocal(localAddress, bytes.size(), width, [&](MappedBar& bar, uint32_t offset, size_t position) {
        uint32_t value = 0;
        if (!bar.Load(offset, width, value)) return false;
        // Each unit's low `width` bytes are copied in host order, which on the little-endian host
        // that MappedBar.cpp requires matches the device's order.
        std::memcpy(bytes.data() + position, &value, static_cast<size_t>(width));
        return true;
    });
}

bool SysfsDevice::WriteLocal(uint32_t localAddress, std::span<const uint8_t> bytes, int width) {
    return TransferLocal(localAddress, bytes.size(), width, [&](MappedBar& bar, uint32_t offset, size_t position) {
        uint32_t value = 0;
        std::memcpy(&value, bytes.data() + position, static_cast<size_t>(width));
        return bar.Store(offset, width, value);
    });
}

std::optional<uint64_t> SysfsDevice::PortOffset(uint32_t port, int width, int& bar) const {
    if (!ValidWidth(width)) return std::nullopt;
    for (size_t i = 0; i < m_bars.size(); ++i) {
        const BarResource& resource = m_bars[i].resource;
        if (resource.kind != BarKind::Io || port < resource.start) continue;
        // The first I/O window holding every byte of the unit is chosen, and `bar` names it.
        const uint64_t offset = port - resource.start;
        if (offset + static_cast<uint64_t>(width) <= resource.size) {
            bar = static_cast<int>(i);
            return offset;
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> SysfsDevice::ReadPort(uint32_t port, int width) const {
    int bar = 0;
    const auto offset = PortOffset(port, width, bar);
    if (!offset) return std::nullopt;
    uint8_t bytes[4]{};
    const auto unit = static_cast<size_t>(width);
    const auto got = ReadFileAt(ResourceFile(m_function.path, static_cast<size_t>(bar)), *offset, {bytes, unit});
    if (!got || *got != unit) return std::nullopt;
    uint32_t value = 0;
    std::memcpy(&value, bytes, unit);
    return value;
}

bool SysfsDevice::WritePort(uint32_t port, int width, uint32_t value) const {
    int bar = 0;
    const auto offset = PortOffset(port, width, bar);
    if (!offset) return false;
    uint8_t bytes[4]{};
    // Only the first `width` bytes are written, which on a little-endian host are the value's low
    // ones.
    std::memcpy(bytes, &value, sizeof value);
    return WriteFileAt(ResourceFile(m_function.path, static_cast<size_t>(bar)), *offset,
                       {bytes, static_cast<size_t>(width)});
}
