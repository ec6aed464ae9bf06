/*
 * Models one chip's register file, configuration space and EEPROM image as plain state, with
 * everything chip-specific read from its table, facts and layouts. Register writes enter through
 * WriteRegister, or through StoreRegister for partial widths, which merges byte lanes and then
 * calls it. Each write steps DMA first, then applies the doorbell set/clear rule or the read-only
 * mask, and then the control register's reset and reload actions. A reload copies the EEPROM
 * layout fields into registers and configuration bytes, and CaptureToEeprom copies them back.
 * StoreControl makes the EEPROM-present bit follow m_eepromPresent, whatever value is stored.
 */
#include "sim/SimChip.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint16_t kStatusCapabilities = 1u << 4;

// Standard header dwords every chip has in common: command/status (status
// error bits write-one-to-clear), cache line size and latency timer, and the
// interrupt line with pin A. Identity and base addresses belong to the board.
constexpr std::array<SimConfigDword, 3> kCommonHeader{{
    {0x04, 0x02800007, 0x000003FF, 0xF9000000},
    {0x0C, 0x00002000, 0x0000FFFF},
    {0x3C, 0x00000100, 0x000000FF, 0, true},
}};

constexpr uint16_t kBlankEepromWord = 0xFFFF;

// Shifting a 32-bit value by 32 is undefined, so width 4 is handled apart; width 1 gives 0xFF and
// width 2 gives 0xFFFF.
uint32_t WidthMask(int width) { return width == 4 ? 0xFFFFFFFF : (1u << (8 * width)) - 1; }

}  // namespace

template <typename Visit>
void SimChip::ForEachConfigDword(Visit visit) const {
    for (const auto& dword : kCommonHeader) visit(dword);
    for (const auto& dword : m_table.configDwords) visit(dword);
}

SimChip::SimChip(ChipType type, SimLocalBus& localBus)
    : m_table(SimChipTableFor(type)),
      m_facts(*FactsOf(type)),
      m_layout(*WindowLayoutFor(type)),
      m_eepromLayout(*EepromLayoutFor(type)),
      m_localBus(localBus),
      m_registers(m_facts.registerBytes / 4, 0),
      m_eepromEntries(EepromEntries(m_eepromLayout)),
      m_eeprom(m_facts.eepromBytes, kBlankEepromWord),
      m_dma(*this, m_table.dmaChannels) {
    // The register vector starts as zeros, so a register missing from resetValues reads 0.
    for (const auto& r : m_table.resetValues) SetRegister(r.offset, r.value);
    m_dma.Reset();

    ForEachConfigDword([this](const SimConfigDword& dword) { m_config.Define(dword); });
    m_config.Set(0x08, m_table.classRevision);
    if (m_table.hasCapabilities) {
        // Status is the upper half of dword 04h, so status bit 4 lands at bit 20. 34h is the
        // standard capabilities pointer.
        m_config.Set(0x04, m_config.Read(0x04) | uint32_t{kStatusCapabilities} << 16);
        m_config.Set(0x34, 0x40);
    }
}

uint32_t SimChip::ReadOnlyMask(uint32_t offset) const {
    // A register with no entry has no read-only bits and is fully writable.
    for (const auto& r : m_table.readOnly)
        if (r.offset == offset) return r.mask;
    return 0;
}

bool SimChip::IsDoorbell(uint32_t offset) const {
    return offset == m_layout.pciToLocalDoorbell || offset == m_layout.localToPciDoorbell;
}

bool SimChip::WriteRegister(uint32_t offset, uint32_t value, SimSide side) {
    if (!HasRegister(offset)) return false;
    Tick();
    uint32_t& reg = m_registers[offset / 4];
    if (IsDoorbell(offset)) {
        // The ringing side sets bits, the answering side clears them with ones.
        const bool rings = (offset == m_layout.pciToLocalDoorbell) == (side == SimSide::Pci);
        reg = rings ? (reg | value) : (reg & ~value);
    } else {
        const uint32_t readOnly = ReadOnlyMask(offset);
        // With read-only mask 0xFF00 and register 0x1234, writing 0xABCD stores 0x12CD.
        reg = (reg & readOnly) | (value & ~readOnly);
        // The control actions see the value as written, not the masked value just stored.
        if (offset == m_facts.control) ControlWritten(value);
        if (m_dma.IsCommandRegister(offset)) m_dma.CommandWritten(offset, value);
    }
    // Only PCI-side writes reach the observer, so the local model's own writes do not call back
    // into it.
    if (side == SimSide::Pci && m_observer) m_observer(offset);
    return true;
}

bool SimChip::LoadRegister(uint32_t offset, int width, uint32_t& value) const {
    if (width != 1 && width != 2 && width != 4) return false;
    const uint32_t dword = offset & ~3u;
    // Accesses must be aligned to their width. A 2-byte access at 12h reads bits 16 to 31 of
    // register 10h, while one at 11h is refused.
    if (offset % static_cast<uint32_t>(width) != 0 || !HasRegister(dword)) return false;
    value = (Register(dword) >> (8 * (offset % 4))) & WidthMask(width);
    return true;
}

bool SimChip::StoreRegister(uint32_t offset, int width, uint32_t value, SimSide side) {
    uint32_t current = 0;
    if (!LoadRegister(offset, width, current)) return false;
    const uint32_t dword = offset & ~3u;
    const uint32_t shift = 8 * (offset % 4);
    // For a 1-byte store of 0xAB at 11h, lanes is 0x0000FF00 and placed is 0x0000AB00. An ordinary
    // register keeps its other three bytes; a doorbell gets only 0xAB00, so its other bits are
    // neither rung nor cleared.
    const uint32_t lanes = WidthMask(width) << shift;
    const uint32_t placed = (value << shift) & lanes;
    // A doorbell sees ones only in the lanes written; other registers keep
    // the bytes outside the lanes.
    const uint32_t merged = IsDoorbell(dword) ? placed : (Register(dword) & ~lanes) | placed;
    return WriteRegister(dword, merged, side);
}

void SimChip::StoreControl(uint32_t value) {
    // Whatever the value holds in the EEPROM-present bit, the stored bit shows m_eepromPresent, so
    // neither the host nor a reload can change it.
    SetRegister(m_facts.control, (value & ~kControlEepromPresent) | (m_eepromPresent ? kControlEepromPresent : 0));
}

void SimChip::ControlWritten(uint32_t value) {
    if (value & kControlSoftwareReset) {
        // The reset zeroes the control register too; storing the written value back afterwards
        // leaves the reset bit set. A reload bit in the same write then loads the EEPROM after the
        // reset.
        SoftwareReset();
        StoreControl(value);  // the reset stays asserted until the host clears the bit
    }
    if (value & kControlReloadEeprom) ReloadFromEeprom();
    // Only the reload bit is cleared here; every other bit of the register keeps its current
    // value.
    StoreControl(Register(m_facts.control) & ~kControlReloadEeprom);  // the reload completes at once
}

std::optional<uint32_t> SimChip::MailboxOffset(uint32_t n) const {
    if (n >= m_layout.mailboxes.size()) return std::nullopt;
    return m_layout.mailboxes[n];
}

void SimChip::SetEepromPresent(bool present) {
    m_eepromPresent = present;
    StoreControl(Register(m_facts.control));
}

bool SimChip::WriteEeprom(std::span<const uint16_t> words) {
    std::copy(words.begin(), words.end(), m_eeprom.Words().begin());
    // Without an observer the write always succeeds. A reason from the observer is kept for
    // EepromWriteFault, and a success clears it.
    auto fault = m_eepromWritten ? m_eepromWritten(m_eeprom) : std::nullopt;
    m_eepromWriteFault = fault.value_or(std::string());
    return !fault;
}

void SimChip::LoadField(const EepromEntry& field) {
    const uint32_t value = m_eeprom.Field(field.eepromOffset, field.bytes);
    switch (field.target) {
        case EepromTarget::LocalRegister:
            if (field.targetOffset == m_facts.control)
                StoreControl(value & ~(kControlSoftwareReset | kControlReloadEeprom));  // a reload never starts a reset
            else
                SetRegister(field.targetOffset, value);
            break;
        case EepromTarget::PciConfig:
            // Configuration bytes are taken from the value's least significant byte upward: a
            // 2-byte value 0x1234 aimed at 2Ch writes 0x34 to 2Ch and 0x12 to 2Dh.
            for (uint32_t i = 0; i < field.bytes; ++i)
                m_config.SetByte(field.targetOffset + i, static_cast<uint8_t>(value >> (8 * i)));
            break;
        case EepromTarget::None: break;
    }
}

void SimChip::CaptureField(const EepromEntry& field) {
    uint32_t value = 0;
    switch (field.target) {
        case EepromTarget::LocalRegister:
            value = Register(field.targetOffset);
            if (field.targetOffset == m_facts.control)
                value &= ~(kControlSoftwareReset | kControlReloadEeprom | kControlEepromPresent);
            break;
        case EepromTarget::PciConfig:
            for (uint32_t i = 0; i < field.bytes; ++i) value |= uint32_t{m_config.Byte(field.targetOffset + i)} << (8 * i);
            break;
        case EepromTarget::None: break;  // padding words hold 0
    }
    m_eeprom.SetField(field.eepromOffset, field.bytes, value);
}

void SimChip::CaptureToEeprom() {
    for (const EepromEntry& field : m_eepromEntries) CaptureField(field);
    // On layouts with a clock field, that word gets the table's fixed value, not anything read
    // from the chip.
    if (m_eepromLayout.clockField) m_eeprom.SetField(*m_eepromLayout.clockField, 4, m_table.eepromClockValue);
}

bool SimChip::ReloadFromEeprom() {
    if (!m_eepromPresent) return false;
    for (const EepromEntry& field : m_eepromEntries) LoadField(field);
    return true;
}

void SimChip::SoftwareReset() {
    // Zeroing first means every register not listed in resetValues returns to 0.
    std::fill(m_registers.begin(), m_registers.end(), 0);
    for (const auto& r : m_table.resetValues) SetRegister(r.offset, r.value);
    m_dma.Reset();
    // Puts back the EEPROM-present bit that the fill cleared.
    StoreControl(Register(m_facts.control));
    ForEachConfigDword([this](const SimConfigDword& dword) {
        if (dword.clearedByReset) m_config.Set(dword.offset, dword.value);
    });
    m_localBus.LocalReset();
}

void SimChip::SetCpuHeld(bool held) {
    if (!HasCpuHold()) return;
    const uint32_t control = Register(m_facts.control);
    // Sets the hold bit directly, without the actions a register write would trigger.
    SetRegister(m_facts.control, held ? (control | m_table.cpuHoldBit) : (control & ~m_table.cpuHoldBit));
}

uint32_t SimChip::LocalSpaceSize(uint32_t space) const {
    const uint64_t size = LocalRangeSize(Register(m_layout.localSpaces[space].rangeRegister));
    // Clamped to 0xFFFFFFF0, so a range of a full 4 GB still fits in 32 bits.
    return static_cast<uint32_t>(std::min<uint64_t>(size, ~0xFu));
}

std::optional<LocalRange> SimChip::LocalSpaceRange(uint32_t space) const {
    if (space >= m_layout.localSpaces.size()) return std::nullopt;
    const LocalSpaceWindow& window = m_layout.localSpaces[space];
    return DecodeLocalRange(Register(window.rangeRegister), Register(window.remapRegister));
}

std::optional<uint32_t> SimChip::LocalAddress(uint32_t space, uint32_t offset, uint32_t length) const {
    const auto local = LocalSpaceRange(space);
    // The sum is taken in 64 bits, so offset 0xFFFFFFFF with length 2 cannot wrap around and pass
    // the check.
    if (!local || uint64_t{offset} + length > local->size) return std::nullopt;
    return local->base + offset;
}
