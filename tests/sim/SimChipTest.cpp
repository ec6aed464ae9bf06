// One simulated chip on its board, without the library: the control
// register's reset, reload and EEPROM-present bits, read-only registers,
// configuration space behaviour and the EEPROM layouts.

#include <gtest/gtest.h>

#include <vector>

#include "sim/SimFixture.h"

namespace {

struct ChipCase {
    ChipType chip;
    uint32_t control;
    uint32_t loadedRegister;  // a register the EEPROM initialises ...
    uint32_t eepromOffset;    // ... from this 32-bit field
};

const ChipCase kChips[] = {
    {Chip6271, 0x6C, 0x08, 0x1C},
    {Chip6273, 0x6C, 0x08, 0x1C},
    {ChipQ620, 0x80, 0x84, 0x00},
    {Chip6275, 0x50, 0x54, 0x7C},
};

class SimChipControlTest : public ::testing::TestWithParam<ChipCase> {
protected:
    // The chip member is a reference into board, so it must stay declared after board, because
    // members are initialised in declaration order. Each parameter row gives its own reference
    // board.
    SimBoard board{SimBoardSpec::Reference(GetParam().chip, 1, 4), 0};
    SimChip& chip = board.Chip();
    const uint32_t control = GetParam().control;
};

// The present bit follows only SetEepromPresent. A host write of 0 leaves it set, and once the
// EEPROM is removed a host write of the bit leaves it clear.
TEST_P(SimChipControlTest, EepromPresentBitFollowsTheEepromAndIsReadOnly) {
    EXPECT_TRUE(chip.Register(control) & kControlEepromPresent);
    ASSERT_TRUE(chip.WriteRegister(control, 0, SimSide::Pci));
    EXPECT_TRUE(chip.Register(control) & kControlEepromPresent);
    chip.SetEepromPresent(false);
    EXPECT_FALSE(chip.Register(control) & kControlEepromPresent);
    ASSERT_TRUE(chip.WriteRegister(control, kControlEepromPresent, SimSide::Pci));
    EXPECT_FALSE(chip.Register(control) & kControlEepromPresent);
}

// Every mailbox, the EEPROM-loaded register, the interrupt line at 3Ch, the dword at 44h when the
// chip has capabilities, and one RAM byte are seeded with nonzero values before the reset. The
// checks then show which of them the reset restores.
TEST_P(SimChipControlTest, SoftwareResetRestoresResetValuesAndClearsPciSettings) {
    const auto& table = chip.Table();
    for (uint32_t offset : chip.Layout().mailboxes) chip.SetRegister(offset, 0x11111111);
    chip.SetRegister(GetParam().loadedRegister, 0x22222222);
    chip.Config().Write(0x3C, 0x0000010B);
    if (table.hasCapabilities) chip.Config().Write(0x44, 0x00000100);
    board.Ram().SetByte(0x10, 0x99);

    ASSERT_TRUE(chip.WriteRegister(control, kControlSoftwareReset, SimSide::Pci));
    for (uint32_t offset : chip.Layout().mailboxes) EXPECT_EQ(chip.Register(offset), 0u) << std::hex << offset;
    // Only the seeded value is ruled out here, since the loaded register's reset value differs
    // from chip to chip.
    EXPECT_NE(chip.Register(GetParam().loadedRegister), 0x22222222u);
    EXPECT_EQ(chip.Config().Byte(0x3C), 0u) << "interrupt line";
    if (table.hasCapabilities) {
        EXPECT_EQ(chip.Config().Read(0x44), 0u) << "power management";
    }
    EXPECT_EQ(board.Ram().Byte(0x10), 0x99) << "RAM keeps its contents";
    EXPECT_EQ(chip.Config().Read(0x00) >> 16, board.DeviceId()) << "identity stays";
    // The reset bit reads back set after the write that raised it.
    EXPECT_TRUE(chip.Register(control) & kControlSoftwareReset) << "held until the host clears it";
}

// The first reload copies the EEPROM field into the loaded register, and the reload bit reads
// clear straight after. The second reload runs with the EEPROM absent, so the register keeps
// 13572468h instead of taking the new field.
TEST_P(SimChipControlTest, ReloadTakesTheEepromImageOnlyWhenPresent) {
    chip.SetEepromField(GetParam().eepromOffset, 4, 0x13572468);
    ASSERT_TRUE(chip.WriteRegister(control, kControlReloadEeprom, SimSide::Pci));
    EXPECT_EQ(chip.Register(GetParam().loadedRegister), 0x13572468u);
    EXPECT_FALSE(chip.Register(control) & kControlReloadEeprom) << "the reload completes at once";

    chip.SetEepromField(GetParam().eepromOffset, 4, 0x0BADF00D);
    chip.SetEepromPresent(false);
    ASSERT_TRUE(chip.WriteRegister(control, kControlReloadEeprom, SimSide::Pci));
    EXPECT_EQ(chip.Register(GetParam().loadedRegister), 0x13572468u);
}

// The board built here has no EEPROM. The standalone SimChip, attached to that board's local bus,
// supplies the reset value to compare against.
TEST_P(SimChipControlTest, PowerUpWithoutEepromKeepsTheResetValues) {
    SimBoardSpec spec = SimBoardSpec::Reference(GetParam().chip, 1, 4);
    spec.eepromPresent = false;
    SimBoard bare{spec, 0};
    SimChip reset{GetParam().chip, bare.LocalBus()};
    EXPECT_EQ(bare.Chip().Register(GetParam().loadedRegister), reset.Register(GetParam().loadedRegister));
    // This check keeps the first one meaningful: on the default board the EEPROM does change the
    // register.
    EXPECT_NE(chip.Register(GetParam().loadedRegister), reset.Register(GetParam().loadedRegister))
        << "the reference EEPROM programs this register";
}

// The list is walked only when bit 20 of the dword at 04h is set, which is the status register's
// capabilities-list bit. The first pointer is the byte at 34h; each entry holds its ID at its own
// offset and the next pointer one byte later. Stopping after 8 entries keeps a looping list from
// hanging the test.
TEST_P(SimChipControlTest, CapabilityListMatchesTheChip) {
    const SimConfigSpace& config = chip.Config();
    std::vector<uint8_t> ids;
    if (config.Read(0x04) & (1u << 20)) {
        for (uint32_t at = config.Byte(0x34); at != 0 && ids.size() < 8; at = config.Byte(at + 1))
            ids.push_back(config.Byte(at));
    }
    const std::vector<uint8_t> expected =
        GetParam().chip == Chip6271 ? std::vector<uint8_t>{} : std::vector<uint8_t>{0x01, 0x06, 0x03};
    EXPECT_EQ(ids, expected) << "power management, hot swap, VPD";
}

// ChipCaseName names each instance after its chip.
INSTANTIATE_TEST_SUITE_P(EveryChip, SimChipControlTest, ::testing::ValuesIn(kChips),
                         ChipCaseName<ChipCase>);

// The write at 100h is refused outright. The write at 70h is accepted, but the register still
// reads its own value, which differs from the written one by one digit, so the write was dropped.
TEST(SimChipTest, IdentificationRegistersAreReadOnly) {
    SimBoard board{SimBoardSpec::Reference(Chip6273, 1, 4), 0};
    EXPECT_FALSE(board.Chip().WriteRegister(0x100, 0, SimSide::Pci));
    ASSERT_TRUE(board.Chip().WriteRegister(0x70, 0x62715E2D, SimSide::Pci));
    EXPECT_EQ(board.Chip().Register(0x70), 0x62735E2Du);
}

TEST(SimChipTest, ConfigurationWritesKeepReadOnlyAndClearStatusBits) {
    SimBoard board{SimBoardSpec::Reference(ChipQ620, 1, 4), 0};
    SimConfigSpace& config = board.Chip().Config();

    config.Write(0x10, 0xFFFFFFFF);
    // Writing all ones to a base address reads back the size mask with the low four bits clear.
    // For example, a size of 10000h reads FFFF0000h.
    EXPECT_EQ(config.Read(0x10), ~(board.BarSize(0) - 1) & ~0xFu) << "sizing a base address";

    // Set seeds the dword without the write rules. The Write of 100h changes the power state from
    // 3 to 0 and sets bit 8, while the 0 written to bit 15 leaves PME status set, giving 8100h.
    // Writing 8000h then clears bit 15, together with bit 8.
    config.Set(0x44, 0x00008003);  // PME status pending, power state D3
    config.Write(0x44, 0x00000100);
    EXPECT_EQ(config.Read(0x44), 0x00008100u) << "writing 0 keeps PME status";
    config.Write(0x44, 0x00008000);
    EXPECT_EQ(config.Read(0x44), 0x00000000u) << "writing 1 clears it";

    // Bit 23 is seeded through Set and bit 19 is written; since a write of 0 keeps bit 23, the
    // upper half reads 80h | 08h = 88h.
    config.Set(0x54, config.Read(0x54) | 0x00800000);  // hot swap: board inserted
    config.Write(0x54, 0x00080000);                     // LED on
    EXPECT_EQ(config.Read(0x54) >> 16, 0x88u);

    // The dword at 08h ignores the write of 0 and keeps its value.
    config.Write(0x08, 0);
    EXPECT_EQ(config.Read(0x08), 0x0E000001u);
}

TEST(SimChipTest, EepromFieldsLandWhereTheLayoutSays) {
    SimBoard bridge{SimBoardSpec::Reference(Chip6271, 1, 4), 0};
    SimChip& chip = bridge.Chip();
    // The three class-code bytes fill the top 24 bits of the dword at 08h, so it reads 0B4000h
    // above the unchanged low byte 02h. The 4-byte field at 54h lands in the dword at 30h.
    chip.SetEepromField(0x04, 3, 0x0B4000);  // class code, most significant byte first
    chip.SetEepromField(0x0B, 1, 0x0E);      // interrupt line
    chip.SetEepromField(0x54, 4, 0xFFF00001);
    ASSERT_TRUE(chip.ReloadFromEeprom());
    EXPECT_EQ(chip.Config().Read(0x08), 0x0B400002u);
    EXPECT_EQ(chip.Config().Byte(0x3C), 0x0E);
    EXPECT_EQ(chip.Config().Read(0x30), 0xFFF00001u);
    // Eeprom() is indexed by 16-bit word, so bytes 04h and 05h are word 2, with 0Bh in the high
    // byte and 40h in the low byte.
    EXPECT_EQ(chip.Eeprom()[2], 0x0B40) << "bytes 04h and 05h share word 2, 04h high";

    SimBoard q620{SimBoardSpec::Reference(ChipQ620, 1, 4), 0};
    EXPECT_EQ(q620.Chip().EepromField(0x100, 4), 0x00066666u) << "66.666 MHz clock";
    EXPECT_EQ(q620.Chip().EepromField(0xD4, 2), 0xA620u);
    q620.Chip().SetEepromField(0xFC, 4, 0x00800011);  // control register with the CPU held
    ASSERT_TRUE(q620.Chip().ReloadFromEeprom());
    // Register 80h reads back with one more bit set, 10000000h, than the loaded 00800011h. The
    // reload also sets the board's CPU hold.
    EXPECT_EQ(q620.Chip().Register(0x80), 0x10800011u);
    EXPECT_TRUE(q620.CpuHeld());
}

// cpuHoldLatch adds a latch on the local bus. A write to it holds the CPU, and a chip software
// reset releases it.
TEST(SimChipTest, LocalBusResetReleasesTheHoldLatch) {
    SimBoardSpec spec = SimBoardSpec::Reference(Chip6271, 1, 4);
    spec.cpuHoldLatch = true;
    SimBoard board{spec, 0};
    EXPECT_FALSE(board.CpuHeld());
    ASSERT_TRUE(board.LocalBus().Write(SimBoard::kHoldLatchAddress, 1, 1));
    EXPECT_TRUE(board.CpuHeld());
    board.Chip().SoftwareReset();
    EXPECT_FALSE(board.CpuHeld());
}

// A range register of 0 masks no address bit: the space spans all 4 GB. That
// size does not fit 32 bits, so it reads as the largest a window can have,
// 4 GB - 16, while every offset still reaches the local bus.
TEST(SimChipTest, WholeAddressSpaceLocalSpaceStaysInThirtyTwoBits) {
    // The range register sits at 00h and the remap register at 14h. With a range of 0 the size
    // saturates to FFFFFFF0h, yet offset FFFFFFFFh still maps. With a range of FFFF0000h the size
    // is 10000h and the base is FFF00001h masked by the range, so FFF00000h, which makes offset
    // FFFFh map to FFF0FFFFh.
    SimBoard board{SimBoardSpec::Reference(Chip6275, 1, 4), 0};
    SimChip& chip = board.Chip();
    chip.SetRegister(0x00, 0x00000000);  // space 0 range
    chip.SetRegister(0x14, 0xFFF00001);  // remap bits are all masked out: the base is 0
    EXPECT_EQ(chip.LocalSpaceSize(0), 0xFFFFFFF0u);
    EXPECT_EQ(chip.LocalAddress(0, 0xFFFFFFFF), 0xFFFFFFFFu);
    chip.SetRegister(0x00, 0xFFFF0000);
    EXPECT_EQ(chip.LocalSpaceSize(0), 0x10000u);
    EXPECT_EQ(chip.LocalAddress(0, 0xFFFF), 0xFFF0FFFFu);
    // Offset 10000h is one past the last byte of the space.
    EXPECT_EQ(chip.LocalAddress(0, 0x10000), std::nullopt);
    // A run is mapped only when all of it lies in the space.
    EXPECT_EQ(chip.LocalAddress(0, 0xFFF0, 0x10), 0xFFF0FFF0u);
    EXPECT_EQ(chip.LocalAddress(0, 0xFFF0, 0x11), std::nullopt);
}

// The first device covers 1000h to 1FFFh. A device at 1FFFh overlaps its last byte, one at
// FFFFFFF0h with 20h bytes runs past the top of the 32-bit space, and one at 2000h just abuts and
// is accepted.
TEST(SimChipTest, LocalBusRefusesOverlappingDevices) {
    SimLocalBus bus;
    EXPECT_TRUE(bus.Attach(0x1000, 0x1000, std::make_shared<SimRam>(0x1000)));
    EXPECT_FALSE(bus.Attach(0x1FFF, 0x10, std::make_shared<SimRam>(0x10)));
    EXPECT_FALSE(bus.Attach(0xFFFFFFF0, 0x20, std::make_shared<SimRam>(0x20)));
    EXPECT_TRUE(bus.Attach(0x2000, 0x10, std::make_shared<SimRam>(0x10)));
    // The 20h bytes from 1FF0h end at 200Fh, the last byte of the second device, so both devices
    // are needed to decode it. One more byte reaches 2010h, which no device decodes.
    EXPECT_TRUE(bus.Decodes(0x1FF0, 0x20)) << "two devices back to back";
    EXPECT_FALSE(bus.Decodes(0x1FF0, 0x21));
}

}  // namespace
