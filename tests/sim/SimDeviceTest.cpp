// The simulated library's operations on an open device: handles, register
// and configuration bounds, mailboxes and doorbell at each chip's run-time
// offsets, local-bus transfers, EEPROM, I/O ports and injected faults.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "sim/SimFixture.h"

namespace {

using SimDeviceTest = SimFixture;

// Register 70h reads the chip's identification value, so it shows whether a handle is live.
TEST_F(SimDeviceTest, HandleIsValidFromOpenUntilClose) {
    QivHandle handle = Open(k6271);
    int status = 0;
    EXPECT_EQ(api.QivRegisterRead(handle, 0x70, &status), 0x62715E2Du);
    EXPECT_EQ(status, kQivSuccess);

    EXPECT_EQ(api.QivPciDeviceClose(handle), kQivSuccess);
    // A closed handle fails every call: reads report failure through status, and writes and a
    // second close return failure. Closing null fails too.
    EXPECT_NE(api.QivPciDeviceClose(handle), kQivSuccess) << "closing twice";
    api.QivRegisterRead(handle, 0x70, &status);
    EXPECT_NE(status, kQivSuccess) << "a stale handle";
    EXPECT_NE(api.QivRegisterWrite(handle, 0x00, 0), kQivSuccess);
    EXPECT_NE(api.QivPciDeviceClose(nullptr), kQivSuccess);

    QivHandle again = Open(k6271);
    EXPECT_EQ(api.QivRegisterRead(again, 0x70, &status), 0x62715E2Du);
    // Opening the same board again gives a working handle, but the old handle stays stale.
    EXPECT_NE(api.QivPciDeviceClose(handle), kQivSuccess) << "the old handle stays stale";
}

TEST_F(SimDeviceTest, OpenOfAnAbsentLocationFails) {
    // No board on the reference bus sits at this location, so the open fails.
    QivLocation location{0xA271, kQivVendorId, 0x7F, 0x1F, {}};
    QivHandle handle = nullptr;
    EXPECT_NE(api.QivPciDeviceOpen(location, handle), kQivSuccess);
}

// While closeFails is set, close fails and leaves the handle usable, as the successful read at E8h
// shows. Clearing the fault lets the same handle close.
TEST_F(SimDeviceTest, InjectedCloseFailureKeepsTheHandleOpen) {
    QivHandle handle = Open(kQ620);
    api.Bus().Board(kQ620).Faults().closeFails = true;
    EXPECT_NE(api.QivPciDeviceClose(handle), kQivSuccess);
    int status = 0;
    api.QivRegisterRead(handle, 0xE8, &status);
    EXPECT_EQ(status, kQivSuccess);
    api.Bus().Board(kQ620).Faults().closeFails = false;
    EXPECT_EQ(api.QivPciDeviceClose(handle), kQivSuccess);
}

TEST_F(SimDeviceTest, InjectedRegisterWriteFailureChangesNothing) {
    QivHandle handle = Open(k6271);
    SimBoardFaults& faults = api.Bus().Board(k6271).Faults();
    // A single failing offset refuses only that offset, so 08h fails and 0Ch succeeds.
    // kAnyRegister refuses every offset.
    faults.registerWriteFailsAt = 0x08;
    EXPECT_NE(api.QivRegisterWrite(handle, 0x08, 0x1234), kQivSuccess);
    EXPECT_EQ(api.QivRegisterWrite(handle, 0x0C, 0x1234), kQivSuccess);
    faults.registerWriteFailsAt = SimBoardFaults::kAnyRegister;
    EXPECT_NE(api.QivRegisterWrite(handle, 0x0C, 0x5678), kQivSuccess);
    // The refused writes leave no trace: 08h keeps its reset value, and 0Ch holds 1234h from the
    // one accepted write instead of 5678h.
    EXPECT_EQ(Chip(k6271).Register(0x08), 0x00200000u);
    EXPECT_EQ(Chip(k6271).Register(0x0C), 0x1234u);
}

TEST_F(SimDeviceTest, RegisterAccessIsBoundsChecked) {
    QivHandle handle = Open(k6275);  // 80h bytes of registers
    int status = 0;
    // The offsets are, in order: just past the 80h-byte block, well beyond it, not dword-aligned,
    // and so high that adding 4 would wrap. 7Ch is the last valid dword.
    for (uint32_t offset : {0x80u, 0xE8u, 0x02u, 0xFFFFFFFCu}) {
        api.QivRegisterRead(handle, offset, &status);
        EXPECT_NE(status, kQivSuccess) << std::hex << offset;
        EXPECT_NE(api.QivRegisterWrite(handle, offset, 0), kQivSuccess) << std::hex << offset;
    }
    api.QivRegisterRead(handle, 0x7C, &status);
    EXPECT_EQ(status, kQivSuccess);

    std::vector<uint32_t> buffer(0x40);
    struct Case {
        uint32_t offset, bytes;
        bool ok;
    } cases[] = {{0x00, 0x80, true}, {0x7C, 4, true}, {0x04, 0x80, false}, {0x00, 6, false},
                 {0x02, 4, false},   {0x00, 0, true}, {0xFFFFFFFC, 8, false}};
    for (const Case& c : cases)
        EXPECT_EQ(api.QivRegisterReadAll(handle, c.offset, c.bytes, buffer.data()) == kQivSuccess, c.ok)
            << std::hex << c.offset << " " << c.bytes;
    EXPECT_NE(api.QivRegisterReadAll(handle, 0, 4, nullptr), kQivSuccess);

    ASSERT_EQ(api.QivRegisterReadAll(handle, 0x00, 0x3C, buffer.data()), kQivSuccess);
    EXPECT_EQ(buffer[0], Chip(k6275).Register(0x00));
    // The buffer holds one dword per 4 bytes, so entry 5 is offset 14h.
    EXPECT_EQ(buffer[5], Chip(k6275).Register(0x14));
}

TEST_F(SimDeviceTest, ConfigurationSpaceByBusAndSlot) {
    const SimBoard& board = api.Bus().Board(k6273);
    int status = 0;
    // These calls address the board by bus and slot and need no open handle.
    EXPECT_EQ(api.QivPciConfigRegisterRead(board.Bus(), board.Slot(), 0x00, &status), 0xA2735E2Du);
    EXPECT_EQ(status, kQivSuccess);

    const uint32_t line = 0x0000010B;
    EXPECT_EQ(api.QivPciConfigRegisterWrite(board.Bus(), board.Slot(), 0x3C, &line), kQivSuccess);
    const uint32_t ids = 0x12345678;
    // Both writes report success even though, as the read-back below shows, the identity dword
    // ignores its write.
    EXPECT_EQ(api.QivPciConfigRegisterWrite(board.Bus(), board.Slot(), 0x00, &ids), kQivSuccess);

    std::vector<uint32_t> all(kPciConfigDwords);
    ASSERT_EQ(api.QivPciConfigRegisterReadAll(board.Bus(), board.Slot(), all.data()), kQivSuccess);
    EXPECT_EQ(all[0], 0xA2735E2Du) << "identity is read-only";
    EXPECT_EQ(all[0x3C / 4] & 0xFF, 0x0Bu);
    // Only the low byte of 3Ch took the written 0Bh.
    EXPECT_EQ(all[0x08 / 4], 0x0680000Bu);

    // The failing cases are: past the 256-byte space, not dword-aligned at 3Eh, an unoccupied bus
    // and slot, a null value pointer, and a whole-space read at that unoccupied location.
    api.QivPciConfigRegisterRead(board.Bus(), board.Slot(), 0x100, &status);
    EXPECT_NE(status, kQivSuccess);
    api.QivPciConfigRegisterRead(board.Bus(), board.Slot(), 0x3E, &status);
    EXPECT_NE(status, kQivSuccess);
    api.QivPciConfigRegisterRead(0x7F, 0x1F, 0x00, &status);
    EXPECT_NE(status, kQivSuccess);
    EXPECT_NE(api.QivPciConfigRegisterWrite(board.Bus(), board.Slot(), 0x3C, nullptr), kQivSuccess);
    EXPECT_NE(api.QivPciConfigRegisterReadAll(0x7F, 0x1F, all.data()), kQivSuccess);
}

TEST_F(SimDeviceTest, MailboxesSitAtEachChipsRunTimeOffsets) {
    struct Case {
        size_t board;
        uint32_t mailbox, offset;
    } cases[] = {{k6271, 0, 0x78}, {k6271, 1, 0x7C}, {k6271, 2, 0x48}, {k6271, 7, 0x5C},
                 {k6273, 6, 0x58}, {kQ620, 0, 0x180}, {kQ620, 7, 0x19C}};
    for (const Case& c : cases) {
        QivHandle handle = Open(c.board);
        // Each value carries its own offset, so a mailbox that lands in the wrong register shows
        // up in the failure.
        const uint32_t value = 0xA0000000 | c.offset;
        EXPECT_EQ(api.QivRegisterMailboxWrite(handle, c.mailbox, value), kQivSuccess);
        EXPECT_EQ(Chip(c.board).Register(c.offset), value) << c.mailbox;
        // Changing the register directly and then reading it back through both calls proves the
        // mailbox and the plain register are the same cell. Both calls accept a null status.
        Chip(c.board).SetRegister(c.offset, ~value);
        EXPECT_EQ(api.QivRegisterMailboxRead(handle, c.mailbox, nullptr), ~value);
        EXPECT_EQ(api.QivRegisterRead(handle, c.offset, nullptr), ~value);
    }

    int status = 0;
    // Index 8 is one past the last mailbox, 7.
    api.QivRegisterMailboxRead(Open(k6271), 8, &status);
    EXPECT_NE(status, kQivSuccess);
    api.QivRegisterMailboxRead(Open(k6275), 0, &status);
    EXPECT_NE(status, kQivSuccess) << "the 6275 has no mailboxes";
    EXPECT_NE(api.QivRegisterMailboxWrite(Open(k6275), 0, 1), kQivSuccess);
}

TEST_F(SimDeviceTest, DoorbellIsSetByOneSideAndClearedByTheOther) {
    QivHandle handle = Open(kQ620);
    SimChip& chip = Chip(kQ620);
    // Host sets OR into the doorbell at 1A0h, so 32466C53h | 80000000h gives B2466C53h.
    api.QivRegisterDoorbellSet(handle, 0x32466C53);
    api.QivRegisterDoorbellSet(handle, 0x80000000);
    EXPECT_EQ(chip.Register(0x1A0), 0xB2466C53u);

    ASSERT_TRUE(chip.WriteRegister(0x1A0, 0x80000000, SimSide::Local));
    EXPECT_EQ(chip.Register(0x1A0), 0x32466C53u) << "the local side clears what it writes";

    // The register at 1A4h goes the other way: the local side raises bits 0 and 4, and a host
    // write of 1 clears only bit 0.
    ASSERT_TRUE(chip.WriteRegister(0x1A4, 0x00000011, SimSide::Local));
    EXPECT_EQ(api.QivRegisterWrite(handle, 0x1A4, 0x00000001), kQivSuccess);
    EXPECT_EQ(chip.Register(0x1A4), 0x00000010u) << "the host acknowledges the local doorbell";
}

TEST_F(SimDeviceTest, PciWritesReachTheBoardsObserver) {
    QivHandle handle = Open(k6271);
    SimChip& chip = Chip(k6271);
    // A resident program that answers a request in mailbox 5 when the doorbell rings.
    chip.SetPciWriteObserver([&chip](uint32_t offset) {
        if (offset == 0x60 && chip.Register(0x54) == 0x46594553) {
            chip.WriteRegister(0x54, 0x45534659, SimSide::Local);
            chip.WriteRegister(0x60, chip.Register(0x60), SimSide::Local);
        }
    });
    ASSERT_EQ(api.QivRegisterMailboxWrite(handle, 5, 0x46594553), kQivSuccess);
    api.QivRegisterDoorbellSet(handle, 0x32466C53);
    // The answer is already present when the ring call returns, because the observer runs within
    // the write.
    EXPECT_EQ(api.QivRegisterMailboxRead(handle, 5, nullptr), 0x45534659u);
    EXPECT_EQ(chip.Register(0x60), 0u);
}

TEST_F(SimDeviceTest, LocalBusTransfersAtEveryWidth) {
    QivHandle handle = Open(k6273);
    SimRam& ram = api.Bus().Board(k6273).Ram();
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (int width : {QivWidth8, QivWidth16, QivWidth32}) {
        // Each width writes its own 10h-byte block, offset by its width code, so one width's bytes
        // cannot stand in for another's.
        const uint32_t address = 0x1000 + 0x10 * static_cast<uint32_t>(width);
        ASSERT_EQ(api.QivBusIopWrite(handle, 0, address, 1, bytes, 8, width), kQivSuccess) << width;
        for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(ram.Byte(address + i), bytes[i]);
        uint8_t back[8] = {};
        ASSERT_EQ(api.QivBusIopRead(handle, 0, address, 1, back, 8, width), kQivSuccess);
        EXPECT_EQ(std::vector<uint8_t>(back, back + 8), std::vector<uint8_t>(bytes, bytes + 8));
    }
}

// RAM and FLASH are filled only when first used; until then they must read
// as a powered-up board's: RAM zero, FLASH erased, over their whole size.
TEST_F(SimDeviceTest, PowersUpWithZeroedRamAndErasedFlash) {
    for (size_t board = 0; board < api.Bus().Count(); ++board) {
        QivHandle handle = Open(board);
        SimBoard& b = api.Bus().Board(board);
        // The test reads the first bytes, an unaligned span near the middle and the last four
        // bytes. The buffer is prefilled with AAh so that a read which changed nothing would fail.
        for (uint32_t address : {SimBoard::kRamBase, SimBoard::kRamSize / 2 + 3, SimBoard::kRamSize - 4}) {
            uint8_t back[4] = {0xAA, 0xAA, 0xAA, 0xAA};
            ASSERT_EQ(api.QivBusIopRead(handle, 0, address, 1, back, 4, QivWidth8), kQivSuccess);
            EXPECT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(4, 0)) << board << " " << address;
        }
        // The RAM's own index stops at kRamSize.
        EXPECT_THROW(b.Ram().Byte(SimBoard::kRamSize), std::out_of_range);
        if (SimFlashPart* flash = b.Flash()) {
            // The FLASH contents span the part's full size and every cell is erased, FFh.
            const auto cells = flash->Contents();
            ASSERT_EQ(cells.size(), flash->Part().sizeBytes);
            EXPECT_TRUE(std::all_of(cells.begin(), cells.end(), [](uint8_t c) { return c == 0xFF; })) << board;
        }
    }
}

TEST(SimFlashPartCells, AFirstLoadKeepsTheRestErased) {
    SimFlashPart flash(*FlashPartFor(FlashAM29F040));
    const uint8_t image[3] = {1, 2, 3};
    // Loading three bytes at 10h leaves the cells on either side and the last cell erased, and the
    // contents keep the part's full size.
    flash.Load(image, 0x10);
    const auto cells = flash.Contents();
    ASSERT_EQ(cells.size(), flash.Part().sizeBytes);
    EXPECT_EQ(std::vector<uint8_t>(cells.begin() + 0x0F, cells.begin() + 0x14), (std::vector<uint8_t>{0xFF, 1, 2, 3, 0xFF}));
    EXPECT_EQ(cells.back(), 0xFF);
}

TEST_F(SimDeviceTest, LocalBusTransfersOutsideTheDecodedSpaceFailWhole) {
    QivHandle handle = Open(k6271);
    SimRam& ram = api.Bus().Board(k6271).Ram();
    const uint8_t bytes[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    uint8_t back[8] = {};
    const uint32_t ramEnd = SimBoard::kRamBase + SimBoard::kRamSize;
    // This 8-byte write runs 4 bytes past the end of the RAM, and the RAM's last bytes stay 0, so
    // no part of a failing transfer is applied.
    EXPECT_NE(api.QivBusIopWrite(handle, 0, ramEnd - 4, 1, bytes, 8, QivWidth32), kQivSuccess);
    EXPECT_EQ(ram.Byte(ramEnd - 4), 0) << "nothing written when the transfer runs off the RAM";
    EXPECT_NE(api.QivBusIopRead(handle, 0, 0x80000000, 1, back, 1, QivWidth8), kQivSuccess)
        << "this board has no hold latch";
    // The remaining failures are: a read whose range wraps past 4 GB, 6 bytes at 32-bit width,
    // which is not a whole number of units, space 1, and width code 3.
    EXPECT_NE(api.QivBusIopRead(handle, 0, 0xFFFFFFFC, 1, back, 8, QivWidth32), kQivSuccess);
    EXPECT_NE(api.QivBusIopWrite(handle, 0, 0, 1, bytes, 6, QivWidth32), kQivSuccess) << "partial unit";
    EXPECT_NE(api.QivBusIopWrite(handle, 1, 0, 1, bytes, 4, QivWidth32), kQivSuccess) << "space 1";
    EXPECT_NE(api.QivBusIopWrite(handle, 0, 0, 1, bytes, 4, 3), kQivSuccess) << "width code 3";
}

TEST_F(SimDeviceTest, EepromImageMovesWholeOrNotAtAll) {
    struct Case {
        size_t board;
        uint32_t bytes;
        size_t deviceIdWord;
    } cases[] = {{k6271, 0x58, 0}, {k6273, 0x58, 0}, {kQ620, 0x104, 0xD4 / 2}, {k6275, 0x88, 0}};
    for (const Case& c : cases) {
        QivHandle handle = Open(c.board);
        int status = 0;
        EXPECT_EQ(api.QivSerialEepromPresent(handle, &status), 1);
        // The buffer has one spare word, so the reads of 2 bytes too many stay inside it.
        std::vector<uint16_t> image(c.bytes / 2 + 1);
        ASSERT_EQ(api.QivSerialEepromRead(handle, EepromNM93CS66, image.data(), c.bytes), kQivSuccess);
        EXPECT_EQ(image[c.deviceIdWord], api.Bus().Board(c.board).DeviceId());
        // The read must match the image size exactly: 2 bytes short fails, and 2 bytes over fails.
        EXPECT_NE(api.QivSerialEepromRead(handle, EepromNM93CS66, image.data(), c.bytes - 2), kQivSuccess);
        EXPECT_NE(api.QivSerialEepromRead(handle, EepromNM93CS66, image.data(), c.bytes + 2), kQivSuccess);

        // Only word 1 changes before the whole image is written back, and the chip's EEPROM then
        // holds it. A 2-byte write is refused.
        image[1] = 0xBEEF;
        ASSERT_EQ(api.QivSerialEepromWrite(handle, EepromNM93CS66, image.data(), c.bytes), kQivSuccess);
        EXPECT_EQ(Chip(c.board).Eeprom()[1], 0xBEEF);
        EXPECT_NE(api.QivSerialEepromWrite(handle, EepromNM93CS66, image.data(), 2), kQivSuccess);

        Chip(c.board).SetEepromPresent(false);
        // An absent EEPROM is reported as 0 with a successful status, while reads and writes fail.
        EXPECT_EQ(api.QivSerialEepromPresent(handle, &status), 0);
        EXPECT_EQ(status, kQivSuccess);
        EXPECT_NE(api.QivSerialEepromRead(handle, EepromNM93CS66, image.data(), c.bytes), kQivSuccess);
        EXPECT_NE(api.QivSerialEepromWrite(handle, EepromNM93CS66, image.data(), c.bytes), kQivSuccess);
    }
}

TEST_F(SimDeviceTest, IoPortsMirrorTheRegisters) {
    QivHandle handle = Open(k6271);
    const SimBoard& board = api.Bus().Board(k6271);
    // The port base is the base address at 14h with its two low bits masked off.
    const uint32_t base = board.Chip().Config().Read(0x14) & ~3u;
    int status = 0;
    EXPECT_EQ(api.QivIoPortRead(handle, base + 0x70, QivWidth32, &status), 0x62715E2Du);
    EXPECT_EQ(status, kQivSuccess);
    // A 16-bit read at 72h returns the upper half of register 70h, 6271h.
    EXPECT_EQ(api.QivIoPortRead(handle, base + 0x72, QivWidth16, &status), 0x6271u);

    const uint32_t value = 0x12;
    EXPECT_EQ(api.QivIoPortWrite(handle, base + 0x09, QivWidth8, &value), kQivSuccess);
    // An 8-byte-wide write at 09h replaces byte 1 of register 08h, turning 00200000h into
    // 00201200h.
    EXPECT_EQ(board.Chip().Register(0x08), 0x00201200u);

    // Ports 100h above the base and one below it both fail.
    api.QivIoPortRead(handle, base + 0x100, QivWidth8, &status);
    EXPECT_NE(status, kQivSuccess);
    api.QivIoPortRead(handle, base - 1, QivWidth8, &status);
    EXPECT_NE(status, kQivSuccess);
    api.QivIoPortRead(Open(kQ620), 0xC000, QivWidth8, &status);
    EXPECT_NE(status, kQivSuccess) << "the Q620 has no I/O space";
}

TEST_F(SimDeviceTest, SdkVersionAnswers) {
    uint8_t major = 0, minor = 0, revision = 0;
    EXPECT_EQ(api.QivSdkVersion(major, minor, revision), kQivSuccess);
    // Only the major number is checked, and it must be at least 1.
    EXPECT_GE(major, 1);
}

}  // namespace
