/*
 * Checks the host's serial address map, which turns a chip register or config-space offset into an
 * address relative to the monitor's register base. The first test lists fixed translations for
 * each chip type code and checks that an unknown code has no map. The second puts a marker in
 * every register of each emulated chip and reads it back over the board's local bus at the
 * translated address. It then compares each config offset the same way, so the host's map and the
 * emulated board's window are held to one layout.
 */
#include "serial/SerialAddressMap.h"

#include <gtest/gtest.h>

#include "sim/monitor/BoardMonitor.h"

namespace {

TEST(SerialAddressMap, TranslationsOfEachChip) {
    struct Case {
        uint16_t typeCode;
        bool config;
        uint32_t offset;
        uint32_t address;
    };
    for (const Case& c : {
             // Offsets move differently per chip: on the 6273 register 7Ch goes to C4h and config
             // 40h to 180h, while the Q620 keeps its registers where they are.
             Case{0x6273, false, 0x7C, 0xC4},
             Case{0x6273, false, 0x78, 0xC0},
             Case{0x6271, false, 0x48, 0xC8},
             Case{0x6271, false, 0xF0, 0x170},
             Case{0x0620, false, 0x180, 0x180},
             Case{0x6273, true, 0x44, 0x184},
             Case{0x6273, true, 0x40, 0x180},
             Case{0x6273, true, 0x50, 0x190},
             Case{0x6273, true, 0x54, 0x54},
             Case{0x6273, true, 0x3C, 0x3C},
             Case{0x6271, true, 0x44, 0x44},
             Case{0x0620, true, 0x10, 0x310},
             Case{0x0620, true, 0x300, 0x300},
         }) {
        // A null map means the type code has no serial translation.
        const SerialChipMap* map = SerialChipMapFor(c.typeCode);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(c.config ? ConfigAddress(*map, c.offset) : RegisterAddress(*map, c.offset), c.address)
            << std::hex << c.typeCode << " " << c.offset;
    }
    EXPECT_EQ(SerialChipMapFor(0x6275), nullptr);
}

// The host's translation and the emulated board's register window must
// agree: every register the tools name is the one the board's window shows
// there.
TEST(SerialAddressMap, TheEmulatedBoardShowsEachRegisterWhereTheHostLooks) {
    for (ChipType chip : {Chip6271, Chip6273, ChipQ620}) {
        BoardMonitor monitor(chip);
        SimBoard& board = monitor.Board();
        auto lock = board.Lock();
        const SerialChipMap& map = *SerialChipMapFor(ChipInfoFor(chip)->typeCode);
        // On the Q620, registers are checked up to 300h, where its config space begins in the map.
        const uint32_t registers = chip == ChipQ620 ? 0x300 : board.Chip().Facts().registerBytes;
        for (uint32_t offset = 0; offset < registers; offset += 4) {
            const uint32_t address = BoardMonitor::kRegisterBase + RegisterAddress(map, offset);
            // The offset in the low bits makes each marker unique, so a read of the wrong register
            // shows.
            const uint32_t marker = 0xA5000000 | offset;
            board.Chip().SetRegister(offset, marker);
            uint32_t seen = 0;
            ASSERT_TRUE(board.LocalBus().Read(address, 4, seen)) << ChipLabel(chip) << " " << std::hex << offset;
            // Registers 40h and 44h of the bridges share their place with
            // mailboxes 0 and 1 in the host's translation.
            const bool shadowed = chip != ChipQ620 && (offset == 0x40 || offset == 0x44);
            if (!shadowed) {
                EXPECT_EQ(seen, marker) << ChipLabel(chip) << " " << std::hex << offset;
            }
        }
        for (uint32_t offset = 0; offset < 0x100; offset += 4) {
            if (chip != ChipQ620 && offset >= 0x80) break;  // the bridges show the header only
            uint32_t seen = 0;
            const uint32_t address = BoardMonitor::kRegisterBase + ConfigAddress(map, offset);
            EXPECT_TRUE(board.LocalBus().Read(address, 4, seen));
            EXPECT_EQ(seen, board.Chip().Config().Read(offset)) << ChipLabel(chip) << " config " << std::hex << offset;
        }
    }
}

}  // namespace
