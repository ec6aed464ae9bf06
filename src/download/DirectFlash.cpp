/*
 * Programs and verifies a parallel FLASH part by single-byte stores and loads through a pinned
 * host window, issuing the part's unlock and command cycles itself. Program runs Identify, then a
 * sector or whole-chip erase, then byte-by-byte programming with data polling, and finally a
 * reset. Its accesses go through Cycles or Read, which set m_faulted on the first failure and
 * report it once. Later calls then fail without touching the window, so a step may ignore a result
 * and leave the next checked call to report the failure. Waits poll the part against m_clock.
 */
#include "download/DirectFlash.h"

#include <array>
#include <optional>
#include <vector>

#include "download/FlashVerify.h"
#include "download/MessageText.h"

namespace fc = flash_cycle;

namespace {

constexpr uint32_t kKilobyte = 1024;

bool PollBitSet(uint8_t value) { return value & fc::kDataPollBit; }
bool ReadsErased(uint8_t value) { return value == fc::kErasedByte; }

}  // namespace

// Offsets given to this class are counted from the FLASH start, and m_flashInWindow turns them
// into offsets within the pinned window. Without a pinned window, every access faults.
DirectFlash::DirectFlash(DeviceContext& ctx, TransferStatus& status, FlashClock clock, uint32_t window,
                         FlashTimeLimits limits)
    : m_status(status),
      m_clock(std::move(clock)),
      m_window(window),
      m_pinned(ctx.Api().HostWindows().Pin(window)),
      m_flashInWindow(m_pinned ? window - m_pinned->Base() : 0),
      m_limits(limits) {}

bool DirectFlash::Cycles(std::initializer_list<UnitStore> cycles) {
    if (m_faulted) return false;
    std::array<UnitStore, kMostCycles> inWindow{};
    size_t count = 0;
    // at() throws rather than overrunning if a call passes more than kMostCycles cycles.
    for (const UnitStore& cycle : cycles) inWindow.at(count++) = {m_flashInWindow + cycle.offset, cycle.value};
    const size_t stored = m_pinned ? m_pinned->StoreEach(1, std::span(inWindow).first(count)) : 0;
    if (stored == count) return true;
    // The fault names the FLASH offset of the first cycle not stored. With no pinned window, that
    // is the first cycle.
    return Faulted(std::data(cycles)[stored].offset);
}

bool DirectFlash::Write(uint32_t offset, uint8_t value) { return Cycles({{offset, value}}); }

bool DirectFlash::Read(uint32_t offset, uint8_t& value) {
    if (m_faulted) return false;
    uint32_t unit = 0;
    if (m_pinned && m_pinned->Load(m_flashInWindow + offset, 1, unit)) {
        value = static_cast<uint8_t>(unit);
        return true;
    }
    return Faulted(offset);
}

bool DirectFlash::Faulted(uint32_t offset) {
    m_faulted = true;
    m_status.AddMessage(MessageText("ERROR: Unable to reach the FLASH at window address %08Xh", m_window + offset));
    return false;
}

// The two unlock cycles and a command, at the command base.
bool DirectFlash::Command(uint32_t base, uint8_t command) {
    return Cycles({{base + fc::kUnlockAddress1, fc::kUnlockData1},
                   {base + fc::kUnlockAddress2, fc::kUnlockData2},
                   {base + fc::kUnlockAddress1, command}});
}

// Erase setup, the unlock cycles again, and the erase command at `at`.
bool DirectFlash::Erase(uint32_t base, uint32_t at, uint8_t command) {
    return Cycles({{base + fc::kUnlockAddress1, fc::kUnlockData1},
                   {base + fc::kUnlockAddress2, fc::kUnlockData2},
                   {base + fc::kUnlockAddress1, fc::kEraseSetup},
                   {base + fc::kUnlockAddress1, fc::kUnlockData1},
                   {base + fc::kUnlockAddress2, fc::kUnlockData2},
                   {at, command}});
}

bool DirectFlash::Program(const FlashPart& part, std::span<const uint8_t> image, uint32_t offset) {
    if (!Identify(part)) return false;
    m_status.ShowStatus("Erasing FLASH, please wait....", true);
    const bool erased = part.erase == FlashErase::Sector
                            ? EraseSectors(part, offset, static_cast<uint32_t>(image.size()))
                            : EraseChip();
    if (!erased) return false;
    m_status.AddMessage("Programming FLASH through PCI....");
    if (!ProgramBytes(part, image, offset)) return false;
    return Write(0, fc::kReset);
}

bool DirectFlash::Identify(const FlashPart& part) {
    m_status.ShowStatus("Verifying FLASH ID code....", true);
    uint8_t manufacturer = 0, device = 0;
    // These steps are not checked one by one: a failure sets m_faulted, so the final reset returns
    // false for it.
    Write(0, fc::kReset);
    Command(0, fc::kIdentify);
    Read(fc::kManufacturerCodeOffset, manufacturer);
    Read(fc::kDeviceCodeOffset, device);
    if (!Write(0, fc::kReset)) return false;
    // Manufacturer code in the high byte: manufacturer 01h and device A4h give 01A4h.
    const auto id = static_cast<uint16_t>(manufacturer << 8 | device);
    if (!AcceptsId(part, id)) {
        m_status.AddMessage(MessageText("ERROR: Invalid or unsupported Flash ID (%04Xh)", id));
        return false;
    }
    m_status.AddMessage(MessageText("Flash ID: %04Xh", id));
    return true;
}

bool DirectFlash::EraseSectors(const FlashPart& part, uint32_t offset, uint32_t length) {
    const uint32_t sector = part.sectorBytes;
    // The sector index one past the last byte written, rounded up. Offset 1000h and length 2500h
    // with 1000h-byte sectors end at 3500h, so sectors 1 to 3 are erased.
    const uint32_t last = (offset + length + sector - 1) / sector;
    for (uint32_t s = offset / sector; s < last; ++s) {
        const uint32_t base = s * sector;
        // The result is left to WaitForErase, whose first Read fails if these cycles faulted.
        Erase(base, base, fc::kSectorErase);
        // Bit 7 reads 0 until the whole sector is erased.
        if (!WaitForErase(base + sector - 1, PollBitSet, m_limits.sectorErase)) return false;
        if (!Write(0, fc::kReset)) return false;
    }
    return true;
}

bool DirectFlash::EraseChip() {
    // The chip erase command goes to the first unlock address. Polling byte 0 ends when it reads
    // as erased.
    Erase(0, fc::kUnlockAddress1, fc::kChipErase);
    return WaitForErase(0, ReadsErased, m_limits.chipErase);
}

bool DirectFlash::WaitForErase(uint32_t pollOffset, bool (*done)(uint8_t), std::chrono::milliseconds limit) {
    // There is no sleep between polls: the loop reads as fast as the window allows, asking
    // UserCancelled on each pass.
    const auto deadline = m_clock() + limit;
    for (;;) {
        uint8_t value = 0;
        if (!Read(pollOffset, value)) return false;
        if (done(value)) return true;
        if (UserCancelled(m_status)) return false;
        if (m_clock() >= deadline) {
            Write(0, fc::kReset);
            // The limit is shown in whole seconds, truncated: 1500 ms prints 1.
            m_status.AddMessage(MessageText("ERROR: FLASH erase did not finish within %d seconds",
                                            static_cast<int>(limit.count() / 1000)));
            return false;
        }
    }
}

bool DirectFlash::ProgramBytes(const FlashPart& part, std::span<const uint8_t> image, uint32_t offset) {
    const bool bySector = part.erase == FlashErase::Sector;
    const auto length = static_cast<uint32_t>(image.size());
    for (uint32_t done = 0; done < length; ++done) {
        const uint32_t at = offset + done;
        // Status follows the absolute address `at`. With an offset that is not a multiple of
        // kStatusEveryBytes, the first update comes after byte 0.
        if (at % kStatusEveryBytes == 0) {
            if (UserCancelled(m_status)) return false;
            // Shows whole kilobytes, so the first update, at done 0, shows 0k.
            m_status.ShowStatus(MessageText("Programming Flash: %dk of %dK", static_cast<int>((done + 1) / kKilobyte),
                                            static_cast<int>(length / kKilobyte)),
                                false);
            m_status.ShowProgress(done, length);
        }
        // A sector part takes its commands inside the sector being written.
        const uint32_t base = bySector ? at - at % part.sectorBytes : 0;
        // The result is left to WaitForByte, whose Read fails once a fault is set.
        Cycles({{base + fc::kUnlockAddress1, fc::kUnlockData1},
                {base + fc::kUnlockAddress2, fc::kUnlockData2},
                {base + fc::kUnlockAddress1, fc::kProgram},
                {at, image[done]}});
        if (!WaitForByte(at, image[done])) return false;
    }
    m_status.ShowProgress(length, length);
    return true;
}

// Data polling: bit 7 reads inverted until the byte is in.
bool DirectFlash::WaitForByte(uint32_t offset, uint8_t data) {
    // The deadline starts at the first read that still shows the old bit 7, so a byte that is
    // already in needs no clock reading.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    for (;;) {
        uint8_t value = 0;
        if (!Read(offset, value)) return false;
        if ((value ^ data) & fc::kDataPollBit) {
            const auto now = m_clock();
            if (!deadline) deadline = now + m_limits.byteProgram;
            if (now < *deadline) continue;
            Write(0, fc::kReset);
            m_status.AddMessage(MessageText("ERROR: FLASH did not finish programming the byte at offset %05Xh", offset));
            return false;
        }
        return true;
    }
}

bool DirectFlash::Verify(std::span<const uint8_t> image, uint32_t offset) {
    m_status.ShowStatus("Verifying FLASH contents....", true);
    std::vector<uint32_t> units(image.size());
    // One load per byte. Each 32-bit unit is narrowed to its low byte when copied into `flash`.
    const size_t read = m_pinned ? m_pinned->LoadUnits(m_flashInWindow + offset, 1, units.size(), units.data()) : 0;
    // A short read reports the offset of the first unit not read.
    if (read < units.size()) return Faulted(offset + static_cast<uint32_t>(read));
    const std::vector<uint8_t> flash(units.begin(), units.end());
    return ReportVerify(m_status, image, flash, offset);
}
