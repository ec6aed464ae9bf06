// The reset sequences of PCI mode, checked call by call through the
// recording layer against the simulated boards.

#include <gtest/gtest.h>

#include <cstdio>

#include "access/DeviceScan.h"
#include "access/PciChipAccess.h"
#include "sim/SimQivApi.h"
#include "support/RecordingQivApi.h"
#include "support/ScriptedPrompter.h"

namespace {

// Upper-case hex without padding, the form the recording layer uses for numbers in its call texts.
std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", v);
    return text;
}

class ResetSequence : public ::testing::Test {
protected:
    ResetSequence() : api(sim), ctx(api, prompter, sleeper) {}

    // Opens the simulated board of `chip` and clears the record.
    void Open(ChipType chip, bool eepromPresent) {
        // Scans, finds the first scan entry of the asked chip, sets EEPROM presence on the
        // simulated board at the same index before opening it, keeps bus and slot for the
        // config-call texts, and clears the record so only the reset's calls remain.
        ASSERT_EQ(ScanBus(ctx), 1);
        for (size_t i = 0; i < ctx.m_scanList.Count(); ++i) {
            if (ctx.m_scanList.At(i)->chipType != chip) continue;
            sim.Bus().Board(i).Chip().SetEepromPresent(eepromPresent);
            ASSERT_EQ(OpenDevice(ctx, i), 1);
            bus = ctx.m_device.busNumber;
            slot = ctx.m_device.slotNumber;
            api.Clear();
            return;
        }
        FAIL() << "no simulated board of chip " << chip;
    }

    // What the library answers now, without recording it.
    uint32_t Reg(uint32_t offset) { return sim.QivRegisterRead(ctx.m_hDevice, offset, nullptr); }
    // These go to sim directly, so reading a value to compare with never lands in the recorded
    // calls.
    uint32_t Mailbox(uint32_t n) { return sim.QivRegisterMailboxRead(ctx.m_hDevice, n, nullptr); }
    uint32_t Pci(uint32_t offset) { return sim.QivPciConfigRegisterRead(bus, slot, offset, nullptr); }

    // Bus and slot as two hex digits each, as they appear in recorded config-space calls.
    std::string Location() const {
        char text[16];
        std::snprintf(text, sizeof text, "%02X, %02X", bus, slot);
        return text;
    }
    std::string RegRead(uint32_t o) { return "QivRegisterRead(" + Hex(o) + ")"; }
    std::string RegWrite(uint32_t o, uint32_t v) { return "QivRegisterWrite(" + Hex(o) + ", " + Hex(v) + ")"; }
    std::string MbRead(uint32_t n) { return "QivRegisterMailboxRead(" + Hex(n) + ")"; }
    std::string MbWrite(uint32_t n, uint32_t v) { return "QivRegisterMailboxWrite(" + Hex(n) + ", " + Hex(v) + ")"; }
    std::string PciRead(uint32_t o) { return "QivPciConfigRegisterRead(" + Location() + ", " + Hex(o) + ")"; }
    std::string PciWrite(uint32_t o, uint32_t v) {
        return "QivPciConfigRegisterWrite(" + Location() + ", " + Hex(o) + ", " + Hex(v) + ")";
    }

    SimQivApi sim;
    RecordingQivApi api;
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx;
    uint32_t bus = 0, slot = 0;
};

// For 6271 and 6273 with EEPROM, the expected order is: read control 0x6C, save mailboxes 0 and 1
// and config 0x3C (the 6273 also 0x48 and 0x44), set then clear bit 30, set then clear bit 29, and
// put the saved values back, the 6273's 0x48 and 0x44 masked.
TEST_F(ResetSequence, BridgeWithEepromSavesAndRestoresAroundReload) {
    for (ChipType chip : {Chip6271, Chip6273}) {
        SCOPED_TRACE(ChipLabel(chip));
        Open(chip, true);
        // Waits made while opening are dropped so only the reset's 100, 100 and 500 are compared.
        sleeper.waits.clear();
        ASSERT_EQ(sim.QivRegisterMailboxWrite(ctx.m_hDevice, 0, 0x11111111), kQivSuccess);
        ASSERT_EQ(sim.QivRegisterMailboxWrite(ctx.m_hDevice, 1, 0x22222222), kQivSuccess);
        // c is the control value with bits 29 and 30 cleared: v = 0x70000000 gives c = 0x10000000;
        // bit 28 is the EEPROM-present bit the test requires.
        const uint32_t v = Reg(0x6C), c = v & 0x9FFFFFFF;
        ASSERT_TRUE(v & (1u << 28)) << "EEPROM present";
        const uint32_t p3C = Pci(0x3C), p48 = Pci(0x48), p44 = Pci(0x44);

        ASSERT_EQ(ctx.PciAccess().ResetIop(ctx.m_hDevice, 0), 1);

        std::vector<std::string> expected{RegRead(0x6C), MbRead(0), MbRead(1), PciRead(0x3C)};
        if (chip == Chip6273) expected.insert(expected.end(), {PciRead(0x48), PciRead(0x44)});
        expected.insert(expected.end(), {RegWrite(0x6C, c | 0x40000000), RegWrite(0x6C, c),
                                         RegWrite(0x6C, c | 0x20000000), RegWrite(0x6C, c), PciWrite(0x3C, p3C),
                                         MbWrite(0, 0x11111111), MbWrite(1, 0x22222222)});
        if (chip == Chip6273)
            expected.insert(expected.end(), {PciWrite(0x48, p48 & 0xFF3DFFFF), PciWrite(0x44, p44 & ~0x8000u)});
        EXPECT_EQ(api.Calls(), expected);
        EXPECT_EQ(sleeper.waits, (std::vector<unsigned>{100, 100, 500}));
        EXPECT_EQ(Mailbox(1), 0x22222222u) << "the board keeps the restored mailbox";
        EXPECT_EQ(Pci(0x3C) & 0xFF, p3C & 0xFF) << "interrupt line survives";
    }
}

TEST_F(ResetSequence, BridgeWithoutEepromOnlyPulsesTheReset) {
    Open(Chip6273, false);
    const uint32_t v = Reg(0x6C), c = v & 0x9FFFFFFF;
    ASSERT_FALSE(v & (1u << 28));
    ASSERT_EQ(ctx.PciAccess().ResetIop(ctx.m_hDevice, 0), 1);
    // Without EEPROM nothing is saved or restored: one read, bit 30 set and cleared, and waits
    // totalling 600.
    EXPECT_EQ(api.Calls(), (std::vector<std::string>{RegRead(0x6C), RegWrite(0x6C, c | 0x40000000), RegWrite(0x6C, c)}));
    EXPECT_EQ(sleeper.Total(), 600u);
}

TEST_F(ResetSequence, HoldRequestsOnBridges) {
    Open(Chip6271, true);
    sleeper.waits.clear();
    // ResetIop takes the board type from the context's current record, so changing it here selects
    // the hold behaviour.
    ctx.m_device.boardType = 8;
    ASSERT_EQ(ctx.PciAccess().ResetIop(ctx.m_hDevice, 1), 1);
    // Holding on a 6271 of board type 8 is a single bus IOP write and no register access.
    EXPECT_EQ(api.Calls(), (std::vector<std::string>{"QivBusIopWrite(0, 80000000, 1, 1, 0)"}));

    api.Clear();
    ctx.m_device.boardType = 2;
    ASSERT_EQ(ctx.PciAccess().ResetIop(ctx.m_hDevice, 1), 1);
    EXPECT_TRUE(api.Calls().empty()) << "other board types hold nothing";

    // A fresh open of the 6273 shows that board type 8 there makes neither calls nor waits.
    Open(Chip6273, true);
    sleeper.waits.clear();
    ctx.m_device.boardType = 8;
    ASSERT_EQ(ctx.PciAccess().ResetIop(ctx.m_hDevice, 1), 1);
    EXPECT_TRUE(api.Calls().empty());
    EXPECT_TRUE(sleeper.waits.empty());
}

// On the Q620 the mask 0x9F7FFFEE clears bits 0, 4, 23, 29 and 30 of control 0x80; bit 0 is set
// through the assert and reload writes and kept in the release write only when holding.
TEST_F(ResetSequence, Q620WithEepromKeepsBits4And23AndTheHoldRequest) {
    for (int hold : {0, 1}) {
        SCOPED_TRACE(hold);
        Open(ChipQ620, true);
        sleeper.waits.clear();
        SimChip& chip = sim.Bus().Board(2).Chip();
        // Board 2 is the Q620 on the reference bus; bits 4 and 23 are set here so that the end of
        // the reset can be seen to restore them.
        chip.SetRegister(0x80, chip.Register(0x80) | 0x00800010);  // bits 4 and 23 set before the reset
        const uint32_t v = Reg(0x80), c = v & 0x9F7FFFEE;
        ASSERT_TRUE(v & (1u << 28));
        const uint32_t m0 = Mailbox(0), m1 = Mailbox(1), p54 = Pci(0x54), p3C = Pci(0x3C), p44 = Pci(0x44);

        ASSERT_EQ(ctx.PciAccess().ResetIop(ctx.m_hDevice, hold), 1);

        const std::vector<std::string> head{
            RegRead(0x80),      MbRead(0),
            MbRead(1),          PciRead(0x54),
            PciRead(0x3C),      PciRead(0x44),
            RegWrite(0x80, c | 0x40000001), RegWrite(0x80, c | 0x20000001),
            RegWrite(0x80, hold ? (c | 1) : c), PciWrite(0x3C, p3C),
            MbWrite(0, m0),     MbWrite(1, m1),
            PciWrite(0x54, p54 & 0xFF3DFFFF), PciWrite(0x44, p44 & ~0x8000u),
            RegRead(0x80)};
        const auto calls = api.Calls();
        // The last write goes back to 0x80 with a value checked only through the register
        // afterwards: bits 4 and 23 as before, and the CPU held exactly when asked.
        ASSERT_EQ(calls.size(), head.size() + 1);
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.end() - 1), head);
        EXPECT_TRUE(calls.back().starts_with("QivRegisterWrite(80, "));
        EXPECT_EQ(Reg(0x80) & 0x00800010, 0x00800010u) << "bits 4 and 23 as before the reset";
        EXPECT_EQ(chip.CpuHeld(), hold == 1);
        EXPECT_EQ(sleeper.waits, (std::vector<unsigned>{10, 10, 500}));
    }
}

// Without EEPROM the Q620 sets bits 30 and 0, writes 0xE0 and 0xD0, then drops bit 30 keeping bit
// 0; without a hold a further write clears bit 0 as well, and the waits are 100 and 500.
TEST_F(ResetSequence, Q620WithoutEepromProgramsE0AndD0BetweenAssertAndRelease) {
    for (int hold : {0, 1}) {
        SCOPED_TRACE(hold);
        Open(ChipQ620, false);
        sleeper.waits.clear();
        const uint32_t v = Reg(0x80), c = v & 0x9F7FFFEE;
        ASSERT_EQ(ctx.PciAccess().ResetIop(ctx.m_hDevice, hold), 1);
        std::vector<std::string> expected{RegRead(0x80), RegWrite(0x80, c | 0x40000001), RegWrite(0xE0, 0x50000000),
                                          RegWrite(0xD0, 0), RegWrite(0x80, c | 1)};
        if (!hold) expected.push_back(RegWrite(0x80, c));
        expected.push_back(RegRead(0x80));
        const auto calls = api.Calls();
        ASSERT_EQ(calls.size(), expected.size() + 1);
        EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.end() - 1), expected);
        EXPECT_EQ(sleeper.waits, (std::vector<unsigned>{100, 500}));
        EXPECT_EQ(sim.Bus().Board(2).Chip().CpuHeld(), hold == 1);
    }
}

TEST_F(ResetSequence, The6275RestoresLocal4CWithBits10And11Cleared) {
    Open(Chip6275, true);
    sleeper.waits.clear();
    // Bits 10 and 11 of local register 0x4C are set here so that the restore is seen to clear
    // them: 0xC0F comes back as 0x00F.
    sim.Bus().Board(3).Chip().SetRegister(0x4C, 0x00000C0F);
    const uint32_t v = Reg(0x50), c = v & 0x9FFFFFFF;
    ASSERT_TRUE(v & (1u << 28));
    const uint32_t p3C = Pci(0x3C), p48 = Pci(0x48), p44 = Pci(0x44), r4C = Reg(0x4C);
    // The 6275 control register is 0x50; no mailboxes are saved, 0x4C is saved last, and the
    // expected sequence ends its pulses with bit 29 set and the waits totalling 700.
    ASSERT_EQ(ctx.PciAccess().ResetIop(ctx.m_hDevice, 1), 1) << "holding has no effect on a 6275";
    EXPECT_EQ(api.Calls(),
              (std::vector<std::string>{RegRead(0x50), PciRead(0x3C), PciRead(0x48), PciRead(0x44), RegRead(0x4C),
                                        RegWrite(0x50, c | 0x40000000), RegWrite(0x50, c),
                                        RegWrite(0x50, c | 0x20000000), PciWrite(0x3C, p3C),
                                        PciWrite(0x48, p48 & 0xFF3DFFFF), PciWrite(0x44, p44 & ~0x8000u),
                                        RegWrite(0x4C, r4C & ~0xC00u)}));
    EXPECT_EQ(sleeper.Total(), 700u);
}

TEST_F(ResetSequence, UnknownChipTouchesNothing) {
    Open(Chip6271, true);
    ctx.m_device.chipType = ChipNone;
    // A record with no chip makes ResetIop return 0 before touching the library.
    EXPECT_EQ(ctx.PciAccess().ResetIop(ctx.m_hDevice, 0), 0);
    EXPECT_TRUE(api.Calls().empty());
}

TEST_F(ResetSequence, ForwardedOperationsReportTheirOwnFailures) {
    Open(Chip6271, true);
    // kAnyRegister makes every register write of board 0 fail, so the forwarded write must show
    // its own error.
    sim.Bus().Board(0).Faults().registerWriteFailsAt = SimBoardFaults::kAnyRegister;
    EXPECT_EQ(ctx.PciAccess().RegisterWrite(ctx.m_hDevice, 0x78, 1), 0);
    EXPECT_EQ(prompter.Shown().back(), "ERROR: Unable to write to Register");

    uint32_t value = 0;
    EXPECT_EQ(ctx.PciAccess().RegisterRead(ctx.m_hDevice, 0x10000, value), 0);
    // Offset 0x10000 is a read the library fails, yet whatever it returned is still stored in
    // value.
    EXPECT_EQ(value, 0xFFFFFFFFu & sim.QivRegisterRead(ctx.m_hDevice, 0x10000, nullptr))
        << "the library's value is stored even on failure";
    uint32_t buffer[4];
    EXPECT_EQ(ctx.PciAccess().RegisterReadAll(ctx.m_hDevice, 0x10000, 16, buffer), 0);
    EXPECT_EQ(prompter.Shown().back(), "ERROR: Unable to read QIV Register.");
    // PCI mode offers no MemoryRead; it only returns 0.
    EXPECT_EQ(ctx.PciAccess().MemoryRead(ctx.m_hDevice, 0, value, 4), 0) << "PCI mode has no MemoryRead";

    sim.Bus().Board(0).Chip().SetEepromPresent(false);
    uint16_t words[0x2C];
    // With the EEPROM marked absent, reading 0x58 bytes (0x2C words) fails with its own message.
    EXPECT_EQ(ctx.PciAccess().EepromRead(ctx.m_hDevice, 0, words, 0x58), 0);
    EXPECT_EQ(prompter.Shown().back(), "ERROR: Unable to read from Serial EEPROM.");
}

}  // namespace
