/*
 * Points the chip's first local space at the FLASH so the host can reach it, and puts the chip
 * back afterwards. HostAddress takes the host address of that space's BAR from the device library.
 * Open reads the range and remap registers and saves each register before changing it, then checks
 * the window's size and that the space was already enabled. Close writes the saved values back in
 * reverse order and empties the list.
 */
#include "download/FlashWindow.h"

#include <array>

#include "access/ChipFacts.h"
#include "access/ChipWindowLayout.h"

namespace {

constexpr uint32_t kMinimumWindowBytes = 0x80000;
constexpr uint32_t kRemapEnable = 1u << 0;
// Boards whose big-endian CPU needs space 0's byte lanes swapped.
constexpr std::array<uint32_t, 2> kBigEndianBoardTypes{5, 6};

// The local space the FLASH is reached through: the first one of the chip.
// Only the 6271, 6273 and Q620 map their FLASH this way.
const LocalSpaceWindow* FlashSpaceOf(ChipType chip) {
    // For any other chip there is no space, so HostAddress gives 0 and Open fails with a range
    // that is too small.
    if (chip != Chip6271 && chip != Chip6273 && chip != ChipQ620) return nullptr;
    const ChipWindowLayout* layout = WindowLayoutFor(chip);
    return layout && !layout->localSpaces.empty() ? &layout->localSpaces.front() : nullptr;
}

bool SwapsByteLanes(uint32_t boardType) {
    for (uint32_t type : kBigEndianBoardTypes)
        if (type == boardType) return true;
    return false;
}

}  // namespace

bool FlashWindow::HostAddress(DeviceContext& ctx, TransferStatus& status, uint32_t& address) {
    std::array<uint32_t, 6> addresses{};
    const LocalSpaceWindow* space = FlashSpaceOf(static_cast<ChipType>(ctx.m_device.chipType));
    if (ctx.Api().QivPciBaseAddressesGet(ctx.m_hDevice, addresses.data()) != kQivSuccess) {
        status.AddMessage("ERROR: Unable to get virtual address for Local Space access");
        return false;
    }
    // at() throws std::out_of_range for a bar of six or more.
    address = space ? addresses.at(static_cast<size_t>(space->bar)) : 0;
    return true;
}

uint32_t FlashWindow::Read(uint32_t offset) const {
    return m_ctx.Api().QivRegisterRead(m_ctx.m_hDevice, offset, nullptr);
}

void FlashWindow::Change(uint32_t offset, uint32_t saved, uint32_t value) {
    // Each old value is saved before its write, so Close restores it even when Open stops partway
    // through.
    m_saved.emplace_back(offset, saved);
    m_ctx.Api().QivRegisterWrite(m_ctx.m_hDevice, offset, value);
}

bool FlashWindow::Open(TransferStatus& status, uint32_t& address) {
    const DeviceRecord& device = m_ctx.m_device;
    const auto chip = static_cast<ChipType>(device.chipType);
    const LocalSpaceWindow* space = FlashSpaceOf(chip);
    const ChipFacts* facts = FactsOf(chip);
    uint32_t range = 0;
    uint32_t remapBefore = 0;
    if (space && facts) {
        range = Read(space->rangeRegister);
        remapBefore = Read(space->remapRegister);
        if (facts->endianDescriptor && SwapsByteLanes(device.boardType)) {
            const uint32_t endian = Read(*facts->endianDescriptor);
            Change(*facts->endianDescriptor, endian, endian | kEndianSpace0BigEndian);
        }
        // The remap register gets the FLASH base masked to the window plus the enable bit. With
        // range FFF80000h and flashBase FFF90000h, remap becomes FFF80001h.
        Change(space->remapRegister, remapBefore, (device.flashBase & range) | kRemapEnable);
        if (facts->region0Descriptor) {
            const uint32_t region = Read(*facts->region0Descriptor);
            // Clearing the bus-width bits is what selects the 8-bit local bus.
            Change(*facts->region0Descriptor, region, region & ~kRegionBusWidthMask);
        }
    }
    // This is the two's complement of the range mask: FFF80000h gives 80000h, which is 512 KB.
    const uint32_t windowBytes = ~range + 1;  // 0 for a chip without the window
    if (windowBytes < kMinimumWindowBytes) {
        status.AddMessage("ERROR: Local Space range is too small (min = 512k)");
        return false;
    }
    // This tests the value read before the change, so a space that was disabled still fails even
    // though Open has just set the bit. The changes stay saved for Close.
    if (!(remapBefore & kRemapEnable)) {
        status.AddMessage("ERROR: Local Space is disabled - cannot access FLASH");
        return false;
    }
    // The FLASH base's offset inside the window: continuing the example, FFF90000h & 7FFFFh adds
    // 10000h.
    address += device.flashBase & ~range;
    return true;
}

bool FlashWindow::Close() {
    bool restored = true;
    // Back in the reverse order of the changes.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
        restored &= m_ctx.Api().QivRegisterWrite(m_ctx.m_hDevice, it->first, it->second) == kQivSuccess;
    // The emptied list is what makes a second Close, including the destructor's, write nothing.
    m_saved.clear();
    return restored;
}
