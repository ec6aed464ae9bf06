#pragma once
// One simulated Qiv chip: its local register file with the control register's
// reset and EEPROM-reload behaviour, mailboxes and doorbells, PCI
// configuration space, serial EEPROM image, and the local-space windows that
// translate PCI offsets to addresses on the board's local bus.
//
// Registers are written from one of two sides. The PCI side is the host
// (library calls, host windows); the local side is the board's own CPU (the
// resident monitor model). The doorbells behave differently per side: the
// side that rings sets bits, the other side clears them by writing ones.
// The Set... functions change state directly, without side effects, for
// tests and board set-up.
//
// Not thread-safe; SimBoard serialises access.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "access/ChipFacts.h"
#include "access/ChipWindowLayout.h"
#include "eeprom/EepromImage.h"
#include "eeprom/EepromLayout.h"
#include "sim/SimChipTable.h"
#include "sim/SimConfigSpace.h"
#include "sim/SimDma.h"
#include "sim/SimLocalBus.h"

enum class SimSide { Pci, Local };

class SimChip {
public:
    // Registers at their reset values, the chip part of configuration space
    // set up, the EEPROM image blank (all ones) and missing.
    SimChip(ChipType type, SimLocalBus& localBus);

    const SimChipTable& Table() const { return m_table; }
    const ChipFacts& Facts() const { return m_facts; }
    const ChipWindowLayout& Layout() const { return m_layout; }
    ChipType Type() const { return m_table.type; }

    // --- local registers (byte offsets, dword-aligned) ---
    bool HasRegister(uint32_t offset) const { return offset % 4 == 0 && offset < m_facts.registerBytes; }
    uint32_t Register(uint32_t offset) const { return m_registers[offset / 4]; }  // offset must exist
    // False for an offset outside the register file. Read-only bits keep
    // their value; the control register and doorbells act.
    bool WriteRegister(uint32_t offset, uint32_t value, SimSide side);
    void SetRegister(uint32_t offset, uint32_t value) { m_registers[offset / 4] = value; }
    // Part of a register, 1, 2 or 4 bytes at a width-aligned byte offset.
    bool LoadRegister(uint32_t offset, int width, uint32_t& value) const;
    bool StoreRegister(uint32_t offset, int width, uint32_t value, SimSide side);

    // Time passing for one access of the register file: DMA channels move a burst.
    // WriteRegister passes it itself; readers of the register file call it.
    void Tick() { m_dma.Step(); }
    SimDma& Dma() { return m_dma; }

    // Mailbox n (0 to 7) as the library numbers it; nullopt where the chip has none.
    std::optional<uint32_t> MailboxOffset(uint32_t n) const;

    // Called after every register write from the PCI side, with its offset,
    // so a model of the board's resident program can answer the host.
    void SetPciWriteObserver(std::function<void(uint32_t offset)> observer) { m_observer = std::move(observer); }
    // Called before the PCI side reads a register, so that such a model can
    // bring its answers up to date first.
    void SetPciReadObserver(std::function<void()> observer) { m_readObserver = std::move(observer); }
    void NotePciRead() {
        if (m_readObserver) m_readObserver();
    }

    // --- PCI configuration space ---
    SimConfigSpace& Config() { return m_config; }
    const SimConfigSpace& Config() const { return m_config; }

    // --- serial EEPROM ---
    bool EepromPresent() const { return m_eepromPresent; }
    void SetEepromPresent(bool present);
    const std::vector<uint16_t>& Eeprom() const { return m_eeprom.Words(); }
    const EepromImage& EepromContents() const { return m_eeprom; }
    // What programming the EEPROM does: the image is replaced whole (the
    // words must fill it) and the write observer hears of it. False when
    // the observer could not keep the new image; EepromWriteFault() says why.
    bool WriteEeprom(std::span<const uint16_t> words);
    const std::string& EepromWriteFault() const { return m_eepromWriteFault; }
    // Called after each WriteEeprom (a board that keeps its image in a
    // file); returns the reason when it could not keep the image.
    using EepromWriteObserver = std::function<std::optional<std::string>(const EepromImage&)>;
    void SetEepromWriteObserver(EepromWriteObserver observer) { m_eepromWritten = std::move(observer); }
    // A field of `bytes` bytes at EEPROM byte offset `offset`, most significant byte first.
    uint32_t EepromField(uint32_t offset, int bytes) const { return m_eeprom.Field(offset, bytes); }
    void SetEepromField(uint32_t offset, int bytes, uint32_t value) { m_eeprom.SetField(offset, bytes, value); }
    // Writes the registers and configuration bytes the EEPROM initialises
    // into the image, the inverse of a reload.
    void CaptureToEeprom();

    // --- reset and reload ---
    // What bit 30 of the control register does: registers to their reset
    // values, the configuration dwords a reset clears put back, the local bus reset.
    void SoftwareReset();
    // What bit 29 does: loads the registers and configuration bytes of the
    // EEPROM layout from the image. False, and nothing changes, without an EEPROM.
    bool ReloadFromEeprom();

    // --- local CPU ---
    bool HasCpuHold() const { return m_table.cpuHoldBit != 0; }
    bool CpuHeld() const { return HasCpuHold() && (Register(m_facts.control) & m_table.cpuHoldBit); }
    void SetCpuHeld(bool held);

    // --- local spaces ---
    // `space` indexes the layout's local spaces.
    // Size of local space `space` as its range register gives it (at most 4 GB - 16).
    uint32_t LocalSpaceSize(uint32_t space) const;
    // The local bus address behind `offset` of the space's PCI memory window,
    // or nullopt when the space is disabled, decodes I/O, or any of the
    // `length` bytes from the offset lies beyond its range.
    std::optional<uint32_t> LocalAddress(uint32_t space, uint32_t offset, uint32_t length = 1) const;
    // Where the space's window lies on the local bus now; nullopt as above.
    std::optional<LocalRange> LocalSpaceRange(uint32_t space) const;
    SimLocalBus& LocalBus() const { return m_localBus; }

private:
    void StoreControl(uint32_t value);
    void ControlWritten(uint32_t value);
    uint32_t ReadOnlyMask(uint32_t offset) const;
    bool IsDoorbell(uint32_t offset) const;
    // Moves one EEPROM layout field between the image and the chip.
    void LoadField(const EepromEntry& field);
    void CaptureField(const EepromEntry& field);
    template <typename Visit>
    void ForEachConfigDword(Visit visit) const;

    const SimChipTable& m_table;
    const ChipFacts& m_facts;
    const ChipWindowLayout& m_layout;
    const EepromLayout& m_eepromLayout;
    SimLocalBus& m_localBus;
    std::vector<uint32_t> m_registers;
    SimConfigSpace m_config;
    std::vector<EepromEntry> m_eepromEntries;
    EepromImage m_eeprom;
    bool m_eepromPresent = false;
    EepromWriteObserver m_eepromWritten;
    std::string m_eepromWriteFault;
    std::function<void(uint32_t)> m_observer;
    std::function<void()> m_readObserver;
    SimDma m_dma;
};
