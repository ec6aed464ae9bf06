#pragma once
// One simulated board on the PCI bus: a Qiv chip, the local bus behind it
// with 1 MB of RAM at local address 0 (and, on boards that have one, the
// latch that holds the local CPU), the host's DMA scratch buffer, where the
// board sits on the bus, and the faults the library should report for it.
//
// The board powers up like the real one: registers at their reset values,
// then, with an EEPROM present, loaded from it. The EEPROM image starts as
// the reference board's. The PCI base addresses are sized from the local
// space range registers at power-up and stay so.
//
// Library calls and host windows hold Lock() while they touch the board;
// code that changes a board while another thread uses it does the same.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "sim/SimBoardState.h"
#include "sim/SimChip.h"
#include "sim/SimDownloadMonitor.h"
#include "sim/SimFlashKeeper.h"
#include "sim/SimFlashPart.h"
#include "sim/SimFlashService.h"
#include "sim/SimLocalBus.h"

struct SimBoardSpec {
    ChipType chip = Chip6271;
    uint16_t deviceId = 0;
    uint16_t vendorId = kQivVendorId;
    uint32_t bus = 1;
    uint32_t slot = 4;
    std::string name;  // the name text the library reports
    bool eepromPresent = true;
    bool cpuHoldLatch = false;  // a byte latch at local 80000000h holds the CPU
    std::string stateDir;       // keeps the EEPROM image and FLASH under here between runs; empty: nothing kept
    SimStateReport stateReport; // notes about the state folder; none: to the standard error
    uint32_t flashType = FlashNone;  // a part of the FLASH table sits at flashBase
    uint32_t flashBase = 0;

    // The reference board of `chip` (its first entry in the reference-board
    // table) at bus/slot, named after the chip.
    static SimBoardSpec Reference(ChipType chip, uint32_t bus, uint32_t slot);
};

enum class SimBarKind : uint8_t { None, Registers, IoRegisters, LocalSpace };

// What one of the six PCI base address registers shows, as the chip's window
// layout has it. A local space's size comes from its range register when the
// board powers up.
struct SimBar {
    SimBarKind kind = SimBarKind::None;
    uint8_t space = 0;  // index into the layout's local spaces
};

// Failures the simulated library reports for this board on request.
struct SimBoardFaults {
    static constexpr uint32_t kAnyRegister = 0xFFFFFFFF;

    bool openFails = false;
    bool closeFails = false;
    std::optional<uint32_t> registerWriteFailsAt;  // a register offset, or kAnyRegister
};

class SimBoard {
public:
    static constexpr uint32_t kRamBase = 0;
    static constexpr uint32_t kRamSize = 0x100000;
    static constexpr uint32_t kHoldLatchAddress = 0x80000000;
    static constexpr uint32_t kCommonBufferSize = 0x10000;

    // `index` is the board's position on the bus; it chooses its PCI
    // addresses and interrupt line.
    SimBoard(const SimBoardSpec& spec, uint32_t index);
    SimBoard(const SimBoard&) = delete;
    // A board with a state folder keeps its FLASH contents there while it
    // runs and when it goes, as a real one keeps them across power cycles.
    ~SimBoard() = default;
    SimBoard& operator=(const SimBoard&) = delete;

    std::unique_lock<std::mutex> Lock() { return std::unique_lock(m_lock); }

    uint32_t Bus() const { return m_spec.bus; }
    uint32_t Slot() const { return m_spec.slot; }
    const std::string& Name() const { return m_spec.name; }
    // As configuration space holds them now (an EEPROM reload may change them).
    uint32_t DeviceId() const { return m_chip.Config().Read(0x00) >> 16; }
    uint32_t VendorId() const { return m_chip.Config().Read(0x00) & 0xFFFF; }

    SimChip& Chip() { return m_chip; }
    const SimChip& Chip() const { return m_chip; }
    SimLocalBus& LocalBus() { return m_localBus; }
    SimRam& Ram() { return *m_ram; }
    SimRam& CommonBuffer() { return *m_commonBuffer; }
    std::shared_ptr<SimRam> SharedCommonBuffer() const { return m_commonBuffer; }
    uint32_t CommonBufferPhysicalAddress() const { return m_commonBufferPhysical; }

    // Size of PCI base address register `bar` (0 to 5), 0 when the chip has none there.
    uint32_t BarSize(size_t bar) const { return m_barSizes.at(bar); }
    const SimBar& Bar(size_t bar) const { return m_bars.at(bar); }

    bool CpuHeld() const;
    void SetCpuHeld(bool held);

    SimBoardFaults& Faults() { return m_faults; }

    // The resident monitor's answer to a PCI download.
    SimDownloadMonitor& DownloadMonitor() { return m_downloadMonitor; }
    // The FLASH part and the monitor's service for it; null on boards without FLASH.
    SimFlashPart* Flash() { return m_flash.get(); }
    SimFlashService* FlashService() { return m_flashService.get(); }

    // Keeps the FLASH in the state folder now if it changed since it was
    // last kept; the caller holds Lock(). False when it could not be kept
    // (reported). A board without a state folder keeps nothing and is done.
    bool KeepFlash();
    // After the host wrote register `offset`: moving a local-space window is
    // how a programmer lets go of the FLASH, so the FLASH is kept then; false
    // when it could not be. The caller holds Lock().
    bool HostWroteRegister(uint32_t offset);

private:
    void AssignBaseAddresses(uint32_t index);
    // The EEPROM image kept in the store replaces the reference one (which
    // is kept there when none is), and every write is kept there.
    void KeepEepromInStore();
    void Report(const std::string& message) const;

    SimBoardSpec m_spec;
    std::mutex m_lock;
    SimLocalBus m_localBus;
    SimChip m_chip;
    std::array<SimBar, 6> m_bars;
    std::shared_ptr<SimRam> m_ram;
    std::shared_ptr<SimHoldLatch> m_holdLatch;
    std::shared_ptr<SimRam> m_commonBuffer;
    uint32_t m_commonBufferPhysical;
    std::array<uint32_t, 6> m_barSizes{};
    SimBoardFaults m_faults;
    SimDownloadMonitor m_downloadMonitor{*this};
    std::shared_ptr<SimFlashPart> m_flash;
    std::unique_ptr<SimFlashService> m_flashService;
    std::unique_ptr<SimBoardStore> m_store;  // null: nothing is kept between runs
    // Last: it goes first, while the part, the store and the lock it uses still stand.
    std::unique_ptr<SimFlashKeeper> m_flashKeeper;
};
