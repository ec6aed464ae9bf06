/*
 * Simulates a byte-wide FLASH part's command interface over cell storage made on first use. Each
 * written byte goes through WriteByte into Command, a state machine that counts unlock cycles and
 * then arms identify, program or erase. An erase, or a program held by a fault, leaves an
 * Operation whose deadline Busy checks against m_clock. While busy, reads return data-polling bits
 * and writes are dropped. Every change to the cells raises the change count. Fault settings can
 * keep operations running forever, stick bits or withhold the identification.
 */
#include "sim/SimFlashPart.h"

#include <algorithm>

namespace fc = flash_cycle;

namespace {

// Only the masked bits are compared, so any offset whose masked bits equal the address counts as
// that command address.
bool IsCommandAddress(uint32_t offset, uint32_t address) { return (offset & fc::kCommandAddressMask) == address; }

}  // namespace

SimFlashPart::SimFlashPart(const FlashPart& part) : m_part(part) {}

std::vector<uint8_t>& SimFlashPart::Cells() const {
    // Created on the first access, all erased.
    if (m_cells.empty()) m_cells.assign(m_part.sizeBytes, fc::kErasedByte);
    return m_cells;
}

void SimFlashPart::Load(std::span<const uint8_t> bytes, uint32_t offset) {
    std::vector<uint8_t>& cells = Cells();
    // Clamped to the room left: with 1000h cells, 200h bytes at offset F00h copy 100h.
    const size_t count = std::min<size_t>(bytes.size(), cells.size() - std::min<size_t>(offset, cells.size()));
    std::copy_n(bytes.begin(), count, cells.begin() + offset);
    ++m_changes;
}

void SimFlashPart::SetEraseTimes(std::chrono::microseconds sector, std::chrono::microseconds chip) {
    m_sectorErase = sector;
    m_chipErase = chip;
}

bool SimFlashPart::Busy() const {
    // An operation without a deadline stays busy until LocalReset.
    return m_operation && (!m_operation->doneAt || m_clock() < *m_operation->doneAt);
}

void SimFlashPart::LocalReset() {
    m_step = Step::Read;
    m_operation.reset();
}

bool SimFlashPart::Read(uint32_t offset, int width, uint32_t& value) {
    value = 0;
    // The byte at the lowest offset ends in the lowest bits: 12h then 34h reads as 3412h.
    for (int i = width - 1; i >= 0; --i) value = value << 8 | ReadByte(offset + static_cast<uint32_t>(i));
    return true;
}

bool SimFlashPart::Write(uint32_t offset, int width, uint32_t value) {
    // Commands and data are byte cycles; a wider write reaches the part as
    // its bytes in turn.
    for (int i = 0; i < width; ++i) WriteByte(offset + static_cast<uint32_t>(i), static_cast<uint8_t>(value >> (8 * i)));
    return true;
}

uint8_t SimFlashPart::ReadByte(uint32_t offset) {
    if (m_operation) {
        if (Busy()) {
            // Data polling: bit 7 of the byte being written, inverted (0 during an erase).
            const uint8_t target = m_operation->erase ? fc::kErasedByte : m_operation->expected;
            // The poll bit reads inverted while busy and true once done, so a poller sees it flip.
            return static_cast<uint8_t>(~target & fc::kDataPollBit);
        }
        // A finished operation is dropped at the first read after its deadline, so this read
        // already returns cell data.
        m_operation.reset();
    }
    if (m_step == Step::Identify) {
        // The manufacturer code sits at offsets of one parity, the device code at the other.
        if (offset % 2 == fc::kManufacturerCodeOffset) return static_cast<uint8_t>(m_part.id >> 8);
        return static_cast<uint8_t>(m_part.id);
    }
    return Cells()[offset];
}

void SimFlashPart::WriteByte(uint32_t offset, uint8_t value) {
    if (Busy()) return;  // the part takes nothing while it works
    m_operation.reset();
    // The reset command ends any sequence, except as the data of a program.
    if (value == fc::kReset && m_step != Step::ProgramArmed) {
        m_step = Step::Read;
        return;
    }
    Command(offset, value);
}

// The command state machine: two unlock cycles, then the command byte.
void SimFlashPart::Command(uint32_t offset, uint8_t value) {
    const bool first = IsCommandAddress(offset, fc::kUnlockAddress1);
    const bool second = IsCommandAddress(offset, fc::kUnlockAddress2);
    const Step step = m_step;
    // Any cycle that does not match the expected one falls back to reading; after a program the
    // part is back in read mode.
    m_step = Step::Read;
    switch (step) {
        case Step::Read:
        case Step::Identify:
            if (first && value == fc::kUnlockData1) m_step = Step::Unlocked1;
            else if (step == Step::Identify) m_step = Step::Identify;  // stray writes leave identify mode on
            return;
        case Step::Unlocked1:
            if (second && value == fc::kUnlockData2) m_step = Step::Unlocked2;
            return;
        case Step::Unlocked2:
            // The command byte must go to the first unlock address, or the sequence is dropped.
            if (!first) return;
            if (value == fc::kIdentify && !m_faults.answersNoId) m_step = Step::Identify;
            if (value == fc::kProgram) m_step = Step::ProgramArmed;
            if (value == fc::kEraseSetup) m_step = Step::EraseUnlock0;
            return;
        case Step::ProgramArmed: Program(offset, value); return;
        case Step::EraseUnlock0:
            if (first && value == fc::kUnlockData1) m_step = Step::EraseUnlocked1;
            return;
        case Step::EraseUnlocked1:
            if (second && value == fc::kUnlockData2) m_step = Step::EraseUnlocked2;
            return;
        case Step::EraseUnlocked2:
            if (value == fc::kChipErase && first) StartErase(0, Size(), m_chipErase);
            if (value == fc::kSectorErase && m_part.erase == FlashErase::Sector) {
                // With 10000h-byte sectors, a command at 23456h erases sector 2, bytes 20000h to
                // 2FFFFh; chip erase needs the first unlock address.
                const uint32_t sector = offset / m_part.sectorBytes;
                m_erasedSectors.push_back(sector);
                StartErase(sector * m_part.sectorBytes, m_part.sectorBytes, m_sectorErase);
            }
            return;
    }
}

void SimFlashPart::StartErase(uint32_t from, uint32_t bytes, std::chrono::microseconds time) {
    if (m_faults.eraseNeverCompletes) {
        // The cells stay as they were, and the missing deadline keeps the part busy.
        m_operation = Operation{true, fc::kErasedByte, std::nullopt};
        return;
    }
    std::vector<uint8_t>& cells = Cells();
    std::fill_n(cells.begin() + from, bytes, fc::kErasedByte);
    ++m_changes;
    // Stuck bits survive an erase of the range that holds them.
    if (m_faults.stuckAt && *m_faults.stuckAt >= from && *m_faults.stuckAt - from < bytes)
        cells[*m_faults.stuckAt] |= m_faults.stuckBits;
    m_operation = Operation{true, fc::kErasedByte, m_clock() + time};
}

void SimFlashPart::Program(uint32_t offset, uint8_t value) {
    if (m_faults.byteNeverCompletes == offset) {
        // The cell is left unchanged, and data polling reports the inverse of this value for good.
        m_operation = Operation{false, value, std::nullopt};
        return;
    }
    uint8_t& cell = Cells()[offset];
    // Cell F0h programmed with 3Ch becomes 30h.
    cell &= value;  // programming clears bits, never sets them
    ++m_changes;
    if (m_faults.stuckAt == offset) cell |= m_faults.stuckBits;
    // A byte is in long before the host can look again.
}
