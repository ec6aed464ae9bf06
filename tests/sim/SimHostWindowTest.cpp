// Host windows of an open simulated device: loads and stores at the host
// addresses the library hands out reach the registers, the local bus through
// the chip's current local-space registers, and the scratch buffer; anything
// outside a window, or after close, faults.

#include <gtest/gtest.h>

#include <array>
#include <thread>

#include "sim/SimFixture.h"

namespace {

// Helpers over SimFixture's api. Each load goes through the same host windows that the library
// hands out, so a fault shows up as a refused load and not as a crash.
class SimHostWindowTest : public SimFixture {
protected:
    // The array starts zero-filled. An entry that is still zero means the chip hands out no window
    // at that position, which is what the first test relies on.
    std::array<uint32_t, 6> Bars(QivHandle handle) {
        std::array<uint32_t, 6> bars{};
        EXPECT_EQ(api.QivPciBaseAddressesGet(handle, bars.data()), kQivSuccess);
        return bars;
    }

    // The width is in bytes (1, 2 or 4). A refused load records a test failure, with the address
    // in hex, and returns 0.
    uint32_t Load(uint32_t address, int width = 4) {
        uint32_t value = 0;
        EXPECT_TRUE(api.HostWindows().Load(address, width, value)) << std::hex << address;
        return value;
    }

    // True when the windows refuse the load. Unlike Load, it records no failure itself, so tests
    // can expect the fault.
    bool Faults(uint32_t address, int width = 4) {
        uint32_t value = 0;
        return !api.HostWindows().Load(address, width, value);
    }
};

TEST_F(SimHostWindowTest, EachChipHandsOutItsWindows) {
    // present[i] says whether window i comes back nonzero: four windows for the 6271 and 6273,
    // three for the Q620, and all six for the 6275.
    struct Case {
        size_t board;
        std::array<bool, 6> present;
    } cases[] = {
        {k6271, {true, true, true, true, false, false}},
        {k6273, {true, true, true, true, false, false}},
        {kQ620, {true, true, true, false, false, false}},
        {k6275, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        // Each board is opened in turn. The failure message names the board index and the window
        // number.
        const auto bars = Bars(Open(c.board));
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(bars[i] != 0, c.present[i]) << c.board << " BAR " << i;
    }
}

TEST_F(SimHostWindowTest, RegisterWindowReachesTheRegistersWithTheirSideEffects) {
    QivHandle handle = Open(kQ620);
    const uint32_t registers = Bars(handle)[0];
    // The 16-bit load at EAh yields 0620h, the upper half of the dword at E8h, so narrow loads
    // pick bytes in little-endian order.
    EXPECT_EQ(Load(registers + 0xE8), 0x06205E2Du);
    EXPECT_EQ(Load(registers + 0xEA, 2), 0x0620u);

    // The dword stored at 184h is read back through the library as mailbox 1, so the window and
    // the library reach the same register.
    ASSERT_TRUE(api.HostWindows().Store(registers + 0x184, 4, 0x12345678));
    EXPECT_EQ(api.QivRegisterMailboxRead(handle, 1, nullptr), 0x12345678u);
    // Byte 80h at 1A2h lands in bits 16-23 of the dword at 1A0h, giving 00800000h, and leaves the
    // other three bytes untouched.
    ASSERT_TRUE(api.HostWindows().Store(registers + 0x1A2, 1, 0x80));
    EXPECT_EQ(Chip(kQ620).Register(0x1A0), 0x00800000u) << "a byte store rings one doorbell byte";

    // 400h lies past the register window. A 2-byte load at E9h is refused because the address is
    // not a multiple of the width.
    EXPECT_TRUE(Faults(registers + 0x400));
    EXPECT_TRUE(Faults(registers + 0xE9, 2)) << "misaligned";
}

TEST_F(SimHostWindowTest, LocalSpaceWindowFollowsTheRemapRegister) {
    QivHandle handle = Open(k6271);
    const uint32_t space0 = Bars(handle)[2];
    SimRam& ram = api.Bus().Board(k6271).Ram();

    // CAFEF00Dh is stored little-endian: 0Dh lands at local 100h and CAh at 103h.
    ASSERT_TRUE(api.HostWindows().Store(space0 + 0x100, 4, 0xCAFEF00D));
    EXPECT_EQ(ram.Byte(0x100), 0x0D);
    EXPECT_EQ(ram.Byte(0x103), 0xCA);

    // Narrow the window to 512 KB at local 80000h: window offset 100h is local 80100h.
    ram.SetByte(0x80100, 0x5A);
    // Range FFF80000h spans 2^32 - FFF80000h = 80000h bytes. Bit 0 of the value written to 04h
    // enables the space; the step below clears it.
    ASSERT_EQ(api.QivRegisterWrite(handle, 0x00, 0xFFF80000), kQivSuccess);
    ASSERT_EQ(api.QivRegisterWrite(handle, 0x04, 0x00080001), kQivSuccess);
    EXPECT_EQ(Load(space0 + 0x100, 1), 0x5Au);
    EXPECT_TRUE(Faults(space0 + 0x80000)) << "beyond the 512 KB range";

    // Bit 0 of the range register selects I/O space, so the memory window stops answering. The
    // range is then restored, so each later step changes one thing.
    ASSERT_EQ(api.QivRegisterWrite(handle, 0x00, 0xFFF80001), kQivSuccess);
    EXPECT_TRUE(Faults(space0 + 0x100)) << "a space mapped into I/O space";
    ASSERT_EQ(api.QivRegisterWrite(handle, 0x00, 0xFFF80000), kQivSuccess);

    // With base 100000h, window offset 100h becomes local 100100h, where no device is attached.
    ASSERT_EQ(api.QivRegisterWrite(handle, 0x04, 0x00100001), kQivSuccess);
    EXPECT_TRUE(Faults(space0 + 0x100)) << "nothing answers at local 100100h";

    // The base is back at 80000h, where the RAM answers, but bit 0 is now clear.
    ASSERT_EQ(api.QivRegisterWrite(handle, 0x04, 0x00080000), kQivSuccess);
    EXPECT_TRUE(Faults(space0 + 0x100)) << "a disabled space";
}

TEST_F(SimHostWindowTest, Q620WindowsUseItsSpaceRegisters) {
    QivHandle handle = Open(kQ620);
    const auto bars = Bars(handle);
    // One RAM byte at local 20h serves as the probe for both windows below.
    api.Bus().Board(kQ620).Ram().SetByte(0x20, 0x77);
    EXPECT_EQ(Load(bars[1] + 0x20, 1), 0x77u) << "space 1 maps RAM at local 0";
    EXPECT_TRUE(Faults(bars[2])) << "space 2 is disabled";
    // After 00000001h is written to B4h, window 2 reaches the same byte at local 20h as window 1.
    ASSERT_EQ(api.QivRegisterWrite(handle, 0xB4, 0x00000001), kQivSuccess);
    EXPECT_EQ(Load(bars[2] + 0x20, 1), 0x77u);
}

TEST_F(SimHostWindowTest, AddressesOutsideEveryWindowFault) {
    QivHandle handle = Open(k6273);
    const auto bars = Bars(handle);
    const SimBoard& board = api.Bus().Board(k6273);
    // The byte just past window 2 faults, and so does a dword load two bytes before its end, which
    // would run past it.
    EXPECT_TRUE(Faults(bars[2] + board.BarSize(2)));
    EXPECT_TRUE(Faults(bars[2] + board.BarSize(2) - 2));
    // Address 0, and the dword just below window 0, belong to no window.
    EXPECT_TRUE(Faults(0));
    EXPECT_TRUE(Faults(bars[0] - 4));
}

TEST_F(SimHostWindowTest, CommonBufferIsMappedScratchMemory) {
    QivHandle handle = Open(k6275);
    QivCommonBuffer buffer;
    ASSERT_EQ(api.QivPciCommonBufferGet(handle, buffer), kQivSuccess);
    EXPECT_EQ(buffer.size, 0x10000u);
    EXPECT_NE(buffer.physicalAddress, 0u);

    // The last dword of the 64 KB buffer is stored at FFFCh little-endian, so its top byte 01h
    // lands at FFFFh.
    ASSERT_TRUE(api.HostWindows().Store(buffer.virtualAddress + 0xFFFC, 4, 0x01020304));
    EXPECT_EQ(api.Bus().Board(k6275).CommonBuffer().Byte(0xFFFF), 0x01);
    EXPECT_TRUE(Faults(buffer.virtualAddress + 0x10000));
}

TEST_F(SimHostWindowTest, CloseUnmapsEveryWindow) {
    QivHandle handle = Open(k6271);
    const auto bars = Bars(handle);
    QivCommonBuffer buffer;
    ASSERT_EQ(api.QivPciCommonBufferGet(handle, buffer), kQivSuccess);
    ASSERT_EQ(api.QivPciDeviceClose(handle), kQivSuccess);

    // Windows the chip never handed out are still zero and are skipped; every nonzero base must
    // fault.
    for (uint32_t bar : bars) EXPECT_TRUE(bar == 0 || Faults(bar)) << std::hex << bar;
    EXPECT_TRUE(Faults(buffer.virtualAddress));
    std::array<uint32_t, 6> after{};
    // After close, the stale handle is refused by both queries.
    EXPECT_NE(api.QivPciBaseAddressesGet(handle, after.data()), kQivSuccess);
    EXPECT_NE(api.QivPciCommonBufferGet(handle, buffer), kQivSuccess);
}

// The console thread and the user-interface thread reach one board at once:
// library calls and host-window accesses are serialised on the board.
TEST_F(SimHostWindowTest, LibraryAndWindowsMayRunOnTwoThreads) {
    QivHandle handle = Open(k6271);
    const auto bars = Bars(handle);
    // The console thread stores i into one of the first 64 dwords of window 2 and loads register
    // 78h through window 0, racing the main thread.
    std::thread console([&] {
        for (uint32_t i = 0; i < 2000; ++i) {
            api.HostWindows().Store(bars[2] + 4 * (i % 64), 4, i);
            uint32_t value = 0;
            api.HostWindows().Load(bars[0] + 0x78, 4, value);
        }
    });
    // Meanwhile the main thread writes mailbox 0 and reads the same 64 dwords through the
    // library's local-bus path.
    for (uint32_t i = 0; i < 2000; ++i) {
        api.QivRegisterMailboxWrite(handle, 0, i);
        uint8_t bytes[4] = {};
        api.QivBusIopRead(handle, 0, 4 * (i % 64), 1, bytes, 4, QivWidth32);
    }
    console.join();
    // 1999 % 64 = 15, so the last store to RAM dword 3Ch is i = 1999, whose low byte is CFh. The
    // mailbox holds the main thread's last write.
    EXPECT_EQ(api.QivRegisterMailboxRead(handle, 0, nullptr), 1999u);
    EXPECT_EQ(api.Bus().Board(k6271).Ram().Byte(4 * (1999 % 64)), 1999 & 0xFF);
}

}  // namespace
