/*
 * Implements chip access over the PCI library. Each call forwards to the library, and most
 * failures put a message in front of the user. Reset goes through a chip-specific sequence chosen
 * by the context's current chip. When the control register shows an EEPROM, each sequence saves
 * interrupt-line, power-management, hot-swap and mailbox values (some per chip), pulses reset and
 * EEPROM reload, then writes the saved values back.
 */
#include "access/PciChipAccess.h"

#include "access/ChipFacts.h"
#include "access/DeviceContext.h"

namespace {

// Clearing both bits lets the sequences write c back to release a reset or reload pulse.
constexpr uint32_t kResetBitsCleared = ~(kControlSoftwareReset | kControlReloadEeprom);

// Saved PCI registers are written back with these bits cleared.
constexpr uint32_t kPmControlMask = 0xFF3DFFFF;
constexpr uint32_t kHotSwapMask = ~(1u << 15);

constexpr uint32_t kBridgeControl = k6271Facts.control;  // the 6273's too
constexpr uint32_t kQ620Control = kQ620Facts.control;
constexpr uint32_t k6275Control = k6275Facts.control;

// The board type whose IOP is held by a byte written to local 0x80000000.
constexpr uint32_t kHoldByByteBoardType = 8;
constexpr uint32_t kHoldByteAddress = 0x80000000;

}  // namespace

// Returns false, which the int-returning callers pass on as 0.
bool CPciChipAccess::Fail(const char* message) {
    m_ctx.Ask().Message(message);
    return false;
}

int CPciChipAccess::PciConfigRead(uint32_t bus, uint32_t slot, uint32_t offset, uint32_t& value) {
    int status = 0;
    // value takes whatever the library returned even when status reports failure; no message is
    // shown.
    value = m_ctx.Api().QivPciConfigRegisterRead(bus, slot, offset, &status);
    return status == kQivSuccess;
}

int CPciChipAccess::RegisterRead(QivHandle handle, uint32_t offset, uint32_t& value) {
    int status = 0;
    value = m_ctx.Api().QivRegisterRead(handle, offset, &status);
    return status == kQivSuccess;
}

int CPciChipAccess::RegisterWrite(QivHandle handle, uint32_t offset, uint32_t value) {
    if (m_ctx.Api().QivRegisterWrite(handle, offset, value) == kQivSuccess) return kAccessSuccess;
    return Fail("ERROR: Unable to write to Register");
}

int CPciChipAccess::PciConfigWrite(uint32_t bus, uint32_t slot, uint32_t offset, const uint32_t* value) {
    return m_ctx.Api().QivPciConfigRegisterWrite(bus, slot, offset, value) == kQivSuccess;
}

int CPciChipAccess::RegisterReadAll(QivHandle handle, uint32_t offset, uint32_t byteCount, uint32_t* buffer) {
    if (m_ctx.Api().QivRegisterReadAll(handle, offset, byteCount, buffer) == kQivSuccess) return kAccessSuccess;
    return Fail("ERROR: Unable to read QIV Register.");
}

int CPciChipAccess::PciConfigReadAll(uint32_t bus, uint32_t slot, uint32_t* buffer) {
    if (m_ctx.Api().QivPciConfigRegisterReadAll(bus, slot, buffer) == kQivSuccess) return kAccessSuccess;
    return Fail("ERROR: Unable to read PCI Registers.");
}

int CPciChipAccess::EepromRead(QivHandle handle, uint32_t eepromType, uint16_t* buffer, uint32_t byteCount) {
    if (m_ctx.Api().QivSerialEepromRead(handle, eepromType, buffer, byteCount) == kQivSuccess) return kAccessSuccess;
    return Fail("ERROR: Unable to read from Serial EEPROM.");
}

int CPciChipAccess::EepromWrite(QivHandle handle, uint32_t eepromType, const uint16_t* buffer, uint32_t byteCount) {
    if (m_ctx.Api().QivSerialEepromWrite(handle, eepromType, buffer, byteCount) == kQivSuccess) return kAccessSuccess;
    // The library's reason, when it has one, goes on its own line.
    const std::string reason = m_ctx.Api().LastError();
    m_ctx.Ask().Message("ERROR: Unable to write to Serial EEPROM." + (reason.empty() ? "" : "\n" + reason));
    return kAccessFailure;
}

int CPciChipAccess::ResetIop(QivHandle handle, int holdInReset) {
    // The chip is taken from the context's current device, not from the handle. Unknown chips
    // fail, and the 6275 ignores holdInReset.
    switch (m_ctx.CurrentChip()) {
        case Chip6271:
        case Chip6273: return ResetBridge(handle, holdInReset);
        case ChipQ620: return ResetQ620(handle, holdInReset);
        case Chip6275: return Reset6275(handle);
        default: return kAccessFailure;
    }
}

// Every access of the reset sequences goes straight to the library and its
// status is ignored: a failed save still restores what the library returned.
namespace {

struct ResetIo {
    QivApi& api;
    QivHandle handle;
    uint32_t bus, slot;

    // Null status pointers mean no status is collected, so a failed read still yields a value that
    // is later written back.
    uint32_t Reg(uint32_t offset) { return api.QivRegisterRead(handle, offset, nullptr); }
    void Reg(uint32_t offset, uint32_t value) { api.QivRegisterWrite(handle, offset, value); }
    uint32_t Mailbox(uint32_t n) { return api.QivRegisterMailboxRead(handle, n, nullptr); }
    void Mailbox(uint32_t n, uint32_t value) { api.QivRegisterMailboxWrite(handle, n, value); }
    uint32_t Pci(uint32_t offset) { return api.QivPciConfigRegisterRead(bus, slot, offset, nullptr); }
    // The value is copied to a local so the library receives a pointer to it.
    void Pci(uint32_t offset, uint32_t value) { api.QivPciConfigRegisterWrite(bus, slot, offset, &value); }
};

}  // namespace

int CPciChipAccess::ResetBridge(QivHandle handle, int holdInReset) {
    ResetIo io{m_ctx.Api(), handle, m_ctx.m_device.busNumber, m_ctx.m_device.slotNumber};
    const bool is6273 = m_ctx.CurrentChip() == Chip6273;

    // Hold mode never pulses reset. Only a 6271 on board type 8 gets the single byte 1 written at
    // local 0x80000000; every other case just returns success.
    if (holdInReset == 1) {
        if (!is6273 && m_ctx.m_device.boardType == kHoldByByteBoardType) {
            const uint8_t one = 1;
            io.api.QivBusIopWrite(handle, 0, kHoldByteAddress, 1, &one, 1, QivWidth8);
        }
        return kAccessSuccess;
    }

    // Control is read once, and c keeps every bit except the reset and reload bits.
    const uint32_t v = io.Reg(kBridgeControl);
    const uint32_t c = v & kResetBitsCleared;
    const bool reload = (v & kControlEepromPresent) != 0;
    uint32_t mailbox0 = 0, mailbox1 = 0, pci3C = 0, pci48 = 0, pci44 = 0;
    // Mailboxes and PCI 0x3C (plus 0x48 and 0x44 on the 6273) are saved only when an EEPROM is
    // present, because the reload step below would overwrite them.
    if (reload) {
        mailbox0 = io.Mailbox(0);
        mailbox1 = io.Mailbox(1);
        pci3C = io.Pci(0x3C);
        if (is6273) {
            pci48 = io.Pci(0x48);
            pci44 = io.Pci(0x44);
        }
    }

    // Reset is held for 100 ms and then released by writing c back.
    io.Reg(kBridgeControl, c | kControlSoftwareReset);
    m_ctx.Wait().SleepMs(100);
    io.Reg(kBridgeControl, c);

    if (reload) {
        // The reload pulse comes after reset is released. The saved values go back only once
        // reload has ended, so the EEPROM cannot overwrite them.
        io.Reg(kBridgeControl, c | kControlReloadEeprom);
        m_ctx.Wait().SleepMs(100);
        io.Reg(kBridgeControl, c);
        io.Pci(0x3C, pci3C);
        io.Mailbox(0, mailbox0);
        io.Mailbox(1, mailbox1);
        if (is6273) {
            // Saved power-management and hot-swap values go back with the masked bits cleared.
            io.Pci(0x48, pci48 & kPmControlMask);
            io.Pci(0x44, pci44 & kHotSwapMask);
        }
    }
    // The fixed 500 ms wait gives the chip time to settle before the caller touches it again.
    m_ctx.Wait().SleepMs(500);
    return kAccessSuccess;
}

int CPciChipAccess::ResetQ620(QivHandle handle, int holdInReset) {
    ResetIo io{m_ctx.Api(), handle, m_ctx.m_device.busNumber, m_ctx.m_device.slotNumber};
    constexpr uint32_t kKeptBits = 0x00800010;  // bits 4 and 23 survive the reset

    const uint32_t v = io.Reg(kQ620Control);
    // The kept bits are put back only at the end, after the reset has run.
    const uint32_t kept = v & kKeptBits;
    const uint32_t c = v & 0x9F7FFFEE;

    if (v & kControlEepromPresent) {
        const uint32_t mailbox0 = io.Mailbox(0);
        const uint32_t mailbox1 = io.Mailbox(1);
        const uint32_t pci54 = io.Pci(0x54);
        const uint32_t pci3C = io.Pci(0x3C);
        const uint32_t pci44 = io.Pci(0x44);

        // The CPU stays held through both reset and reload, so it does not run before
        // configuration is restored.
        io.Reg(kQ620Control, c | kControlSoftwareReset | kQ620ControlCpuHold);
        m_ctx.Wait().SleepMs(10);
        io.Reg(kQ620Control, c | kControlReloadEeprom | kQ620ControlCpuHold);
        // Example: holdInReset 1 leaves the CPU hold bit set; any other value releases it.
        io.Reg(kQ620Control, holdInReset == 1 ? (c | kQ620ControlCpuHold) : c);
        m_ctx.Wait().SleepMs(10);

        io.Pci(0x3C, pci3C);
        io.Mailbox(0, mailbox0);
        io.Mailbox(1, mailbox1);
        io.Pci(0x54, pci54 & kPmControlMask);
        io.Pci(0x44, pci44 & kHotSwapMask);
    } else {
        io.Reg(kQ620Control, c | kControlSoftwareReset | kQ620ControlCpuHold);
        io.Reg(0xE0, 0x50000000);
        io.Reg(0xD0, 0);
        io.Reg(kQ620Control, c | kQ620ControlCpuHold);
        m_ctx.Wait().SleepMs(100);
        // On this path only holdInReset 0 releases the CPU; any other value leaves it held.
        if (holdInReset == 0) io.Reg(kQ620Control, c);
    }

    // Control is read again, so the kept bits are ORed onto what the reset left rather than onto
    // the old value.
    io.Reg(kQ620Control, io.Reg(kQ620Control) | kept);
    m_ctx.Wait().SleepMs(500);
    return kAccessSuccess;
}

int CPciChipAccess::Reset6275(QivHandle handle) {
    ResetIo io{m_ctx.Api(), handle, m_ctx.m_device.busNumber, m_ctx.m_device.slotNumber};

    const uint32_t v = io.Reg(k6275Control);
    const uint32_t c = v & kResetBitsCleared;
    const bool reload = (v & kControlEepromPresent) != 0;
    uint32_t pci3C = 0, pci48 = 0, pci44 = 0, local4C = 0;
    // Besides the PCI values, local register 0x4C is saved, because the EEPROM reload may
    // overwrite it.
    if (reload) {
        pci3C = io.Pci(0x3C);
        pci48 = io.Pci(0x48);
        pci44 = io.Pci(0x44);
        local4C = io.Reg(0x4C);
    }

    io.Reg(k6275Control, c | kControlSoftwareReset);
    m_ctx.Wait().SleepMs(100);
    io.Reg(k6275Control, c);

    if (reload) {
        io.Reg(k6275Control, c | kControlReloadEeprom);
        m_ctx.Wait().SleepMs(100);
        io.Pci(0x3C, pci3C);
        io.Pci(0x48, pci48 & kPmControlMask);
        io.Pci(0x44, pci44 & kHotSwapMask);
        // Local 0x4C is restored with bits 10 and 11 cleared.
        io.Reg(0x4C, local4C & ~((1u << 10) | (1u << 11)));
    }
    m_ctx.Wait().SleepMs(500);
    return kAccessSuccess;
}
