/*
 * Builds one simulated PCI board from a spec: a chip model whose local bus carries RAM, an
 * optional flash part and an optional CPU hold latch, plus a host-side common buffer for DMA. The
 * constructor writes the reference board's identity and register values into the EEPROM. When a
 * state folder is given, it ties the EEPROM and the flash to a store that keeps them between runs.
 * It then resets the chip, reloads it from the EEPROM, and hands out base addresses and an
 * interrupt line derived from the board index. Host PCI reads and writes reach the download
 * monitor and the flash service through observers. Writes to a remap register save the flash
 * first.
 */
#include "sim/SimBoard.h"

#include <algorithm>
#include <cstdio>

#include "access/ReferenceBoards.h"
#include "sim/SimBoardState.h"

namespace {

// Where the simulated host's firmware places each board: 128 MB of memory
// space per board with one 16 MB slot per base address register, 1 KB of
// I/O space, 64 KB of scratch buffer, and one interrupt line.
constexpr uint32_t kMemorySpaceBase = 0x80000000;
// 16 boards of 128 MB from 0x80000000 fill the space up to 0xFFFFFFFF, which is why
// AssignBaseAddresses wraps the index at 16.
constexpr uint32_t kMemoryPerBoard = 0x08000000;
// 128 MB divided into 16 MB slots gives 8 slots, enough for the 6 base address registers.
constexpr uint32_t kMemoryPerBar = 0x01000000;
constexpr uint32_t kIoSpaceBase = 0xC000;
constexpr uint32_t kIoPerBoard = 0x400;
constexpr uint32_t kCommonBufferBase = 0x0F000000;
constexpr uint32_t kFirstInterruptLine = 0x0A;

// What each base address register shows; window 0 shows the registers on every chip.
std::array<SimBar, 6> BarsOf(const ChipWindowLayout& layout) {
    // Assignments made later win: a local space mapped to the same register as the I/O registers
    // replaces them. An index outside 0..5 makes at() throw.
    std::array<SimBar, 6> bars{};
    bars[0].kind = SimBarKind::Registers;
    if (layout.ioRegisterBar) bars.at(static_cast<size_t>(*layout.ioRegisterBar)).kind = SimBarKind::IoRegisters;
    for (size_t space = 0; space < layout.localSpaces.size(); ++space) {
        const auto bar = static_cast<size_t>(layout.localSpaces[space].bar);
        bars.at(bar) = {SimBarKind::LocalSpace, static_cast<uint8_t>(space)};
    }
    return bars;
}

}  // namespace

// Identity and flash placement come from the first reference board with this chip type.
SimBoardSpec SimBoardSpec::Reference(ChipType chip, uint32_t bus, uint32_t slot) {
    SimBoardSpec spec;
    spec.chip = chip;
    const auto boards = ReferenceBoards();
    const auto board = std::find_if(boards.begin(), boards.end(), [&](const ReferenceBoard& b) { return b.chipType == chip; });
    spec.deviceId = board->deviceId;
    spec.vendorId = board->vendorId;
    spec.bus = bus;
    spec.slot = slot;
    spec.flashType = board->flashType;
    spec.flashBase = board->flashBase;
    spec.name = std::string(SimChipTableFor(chip).boardName);
    return spec;
}

SimBoard::SimBoard(const SimBoardSpec& spec, uint32_t index)
    : m_spec(spec),
      m_chip(spec.chip, m_localBus),
      m_bars(BarsOf(m_chip.Layout())),
      m_ram(std::make_shared<SimRam>(kRamSize)),
      m_commonBuffer(std::make_shared<SimRam>(kCommonBufferSize)),
      m_commonBufferPhysical(kCommonBufferBase + (index % 256) * kCommonBufferSize) {
    // Flash is attached only when flashType names a known part. Without one, there is no flash
    // service and no flash keeper.
    m_localBus.Attach(kRamBase, kRamSize, m_ram);
    if (const FlashPart* part = FlashPartFor(spec.flashType)) {
        m_flash = std::make_shared<SimFlashPart>(*part);
        m_localBus.Attach(spec.flashBase, part->sizeBytes, m_flash);
        m_flashService = std::make_unique<SimFlashService>(*this, m_flash, spec.flashBase);
    }
    // Each observer calls the download monitor first and the flash service second.
    m_chip.SetPciWriteObserver([this](uint32_t offset) {
        m_downloadMonitor.PciWrote(offset);
        if (m_flashService) m_flashService->PciWrote(offset);
    });
    m_chip.SetPciReadObserver([this] {
        m_downloadMonitor.BeforePciRead();
        if (m_flashService) m_flashService->BeforePciRead();
    });
    // DMA sees the common buffer at its physical address, so each board index modulo 256 gets its
    // own slot.
    m_chip.Dma().SetHostMemory(m_commonBufferPhysical, m_commonBuffer);
    if (spec.cpuHoldLatch) {
        m_holdLatch = std::make_shared<SimHoldLatch>();
        m_localBus.Attach(kHoldLatchAddress, 1, m_holdLatch);
    }

    // The reference board's EEPROM: its identity and configuration.
    SimConfigSpace& config = m_chip.Config();
    // Device ID goes in the upper half and vendor ID in the lower: device 0x1234 with vendor
    // 0xABCD gives 0x1234ABCD.
    const uint32_t identity = uint32_t{spec.deviceId} << 16 | spec.vendorId;
    config.Set(0x00, identity);
    // Offset 0x2C, the subsystem ID pair in the PCI header, takes the same value as offset 0.
    config.Set(0x2C, identity);
    for (const auto& r : m_chip.Table().eepromValues) m_chip.SetRegister(r.offset, r.value);
    // The EEPROM image is captured from the registers only after the table values are written.
    m_chip.CaptureToEeprom();
    // With no state folder, nothing persists beyond this run.
    if (!spec.stateDir.empty()) {
        m_store = std::make_unique<SimBoardStore>(BoardStateFolder(spec.stateDir, spec.chip, spec.bus, spec.slot),
                                                  m_chip.EepromContents().FileBytes().size(),
                                                  m_flash ? m_flash->Size() : 0);
        // A refusing store is reported, but construction goes on.
        if (m_store->Refusal()) Report(m_store->RefusalNote());
        // This runs after CaptureToEeprom, so a store with no kept EEPROM receives the reference
        // image.
        KeepEepromInStore();
        if (m_flash) {
            // Kept flash contents are loaded before the keeper starts watching.
            if (const auto& kept = m_store->KeptFlash()) m_flash->Load(*kept);
            m_flashKeeper = std::make_unique<SimFlashKeeper>(m_lock, *m_flash, *m_store,
                                                             [this](const std::string& message) { Report(message); });
        }
    }

    // Power-up, then the host firmware's resources.
    m_chip.SoftwareReset();
    m_chip.SetEepromPresent(spec.eepromPresent);
    // Reloading after the reset puts the EEPROM's values, kept or reference, into the registers.
    m_chip.ReloadFromEeprom();
    AssignBaseAddresses(index);
    config.SetByte(0x3C, static_cast<uint8_t>(kFirstInterruptLine + index % 16));
}


// A kept EEPROM overrides the reference image. The observer saves every later EEPROM write and
// returns the store's fault, if there is one.
void SimBoard::KeepEepromInStore() {
    const auto keep = [this](const EepromImage& image) {
        const auto fault = m_store->KeepEeprom(image.FileBytes());
        if (fault) Report(*fault);
        return fault;
    };
    if (const auto& kept = m_store->KeptEeprom()) {
        EepromImage image(kept->size());
        image.SetFileBytes(*kept);
        m_chip.WriteEeprom(image.Words());
    } else if (!m_store->Refusal()) {
        keep(m_chip.EepromContents());
    }
    m_chip.SetEepromWriteObserver(keep);
}

// Messages go to stderr when the spec has no report callback.
void SimBoard::Report(const std::string& message) const {
    if (m_spec.stateReport)
        m_spec.stateReport(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

// True when there is no keeper, or when the save succeeded.
bool SimBoard::KeepFlash() { return !m_flashKeeper || m_flashKeeper->KeepNow(); }

// Only a write to some local space's remap register triggers a flash save; other writes return
// true.
bool SimBoard::HostWroteRegister(uint32_t offset) {
    for (const LocalSpaceWindow& space : m_chip.Layout().localSpaces)
        if (space.remapRegister == offset) return KeepFlash();
    return true;
}

void SimBoard::AssignBaseAddresses(uint32_t index) {
    // For example, index 2 gives 0x80000000 + 2 × 0x08000000 = 0x90000000, and BAR i then sits i ×
    // 16 MB above that.
    const uint32_t memory = kMemorySpaceBase + (index % 16) * kMemoryPerBoard;
    const uint32_t io = kIoSpaceBase + (index % 64) * kIoPerBoard;
    for (size_t i = 0; i < m_barSizes.size(); ++i) {
        const SimBar& bar = Bar(i);
        uint32_t size = 0;
        switch (bar.kind) {
            case SimBarKind::None: break;
            case SimBarKind::Registers:
            case SimBarKind::IoRegisters: size = m_chip.Facts().registerBytes; break;
            // A local space is capped at its 16 MB slot.
            case SimBarKind::LocalSpace: size = std::min(m_chip.LocalSpaceSize(bar.space), kMemoryPerBar); break;
        }
        m_barSizes[i] = size;
        // A register with size 0 is left undefined in config space.
        if (size == 0) continue;
        // BAR i lives at config offset 0x10 + 4i in the PCI header.
        const auto offset = static_cast<uint8_t>(0x10 + 4 * i);
        // The I/O value has bit 0 set. The third value is derived as ~(size - 1) with the flag
        // bits cleared: a memory size of 0x100 gives 0xFFFFFF00. This holds for power-of-two
        // sizes.
        if (bar.kind == SimBarKind::IoRegisters)
            m_chip.Config().Define({offset, io | 1, ~(size - 1) & ~3u});
        else
            m_chip.Config().Define({offset, memory + static_cast<uint32_t>(i) * kMemoryPerBar, ~(size - 1) & ~0xFu});
    }
}

// The CPU counts as held when either the chip's own hold or the latch holds it.
bool SimBoard::CpuHeld() const { return m_chip.CpuHeld() || (m_holdLatch && m_holdLatch->Held()); }

// The chip's own hold takes precedence. The latch is used only when the chip has no hold, and
// without either the call does nothing.
void SimBoard::SetCpuHeld(bool held) {
    if (m_chip.HasCpuHold())
        m_chip.SetCpuHeld(held);
    else if (m_holdLatch)
        m_holdLatch->SetHeld(held);
}
