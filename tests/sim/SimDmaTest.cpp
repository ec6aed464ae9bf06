// The simulated chips' DMA channels and the write rules of their PCI
// configuration space, through the simulated library.

#include "SimFixture.h"

namespace {

constexpr uint32_t kSource = 0x4000;
constexpr uint32_t kBytes = 0x300;  // three bursts

class SimDmaTest : public SimFixture {
protected:
    uint32_t Read(QivHandle h, uint32_t offset) {
        int status = 0;
        return api.QivRegisterRead(h, offset, &status);
    }
};

TEST_F(SimDmaTest, ABridgeChannelMovesABurstPerRegisterAccessAndRaisesDoneAndItsInterrupt) {
    SimBoard& board = api.Bus().Board(k6271);
    const QivHandle h = Open(k6271);
    for (uint32_t i = 0; i < kBytes; ++i) board.Ram().SetByte(kSource + i, static_cast<uint8_t>(i + 3));
    api.QivRegisterWrite(h, 0x94, 1u << 10);  // channel 1: interrupt when done
    api.QivRegisterWrite(h, 0x98, board.CommonBufferPhysicalAddress());
    api.QivRegisterWrite(h, 0x9C, kSource);
    api.QivRegisterWrite(h, 0xA0, kBytes);
    api.QivRegisterWrite(h, 0xA4, 0x8);         // local to PCI
    api.QivRegisterWrite(h, 0xA8, 0x0300);     // enable and start in one write
    EXPECT_EQ(Read(h, 0xA8) & 0xFF00, 0x0100u);  // running: the start reads back as 0
    EXPECT_EQ(board.CommonBuffer().Byte(0), 3);
    EXPECT_EQ(board.CommonBuffer().Byte(kBytes - 1), 0);
    Read(h, 0xA8);
    EXPECT_EQ(Read(h, 0xA8) & 0xFF00, 0x1100u);  // done
    EXPECT_EQ(board.CommonBuffer().Byte(kBytes - 1), static_cast<uint8_t>(kBytes - 1 + 3));
    EXPECT_NE(Read(h, 0x68) & (1u << 22), 0u);
    api.QivRegisterWrite(h, 0xA8, 0x0900);  // clear interrupt
    EXPECT_EQ(Read(h, 0x68) & (1u << 22), 0u);
}

TEST_F(SimDmaTest, PciToLocalFillsLocalRamAndAnAbortStopsTheRest) {
    SimBoard& board = api.Bus().Board(k6273);
    const QivHandle h = Open(k6273);
    for (uint32_t i = 0; i < kBytes; ++i) board.CommonBuffer().SetByte(i, 0x5A);
    api.QivRegisterWrite(h, 0x84, board.CommonBufferPhysicalAddress());
    api.QivRegisterWrite(h, 0x88, kSource);
    api.QivRegisterWrite(h, 0x8C, kBytes);
    api.QivRegisterWrite(h, 0xA8, 0x03);
    api.QivRegisterWrite(h, 0xA8, 0x05);  // one burst later: abort
    for (int i = 0; i < 10; ++i) Read(h, 0xA8);
    EXPECT_EQ(board.Ram().Byte(kSource), 0x5A);
    EXPECT_EQ(board.Ram().Byte(kSource + kBytes - 1), 0);
    EXPECT_FALSE(board.Chip().Dma().Running(0));
    EXPECT_EQ(Read(h, 0xA8) & 0x1F, 0x11u);
}

TEST_F(SimDmaTest, AChannelThatIsNotEnabledDoesNotStartAndWritesCannotSetDone) {
    const QivHandle h = Open(kQ620);
    api.QivRegisterWrite(h, 0x208, kBytes);
    api.QivRegisterWrite(h, 0x204, 0x02);
    EXPECT_FALSE(Chip(kQ620).Dma().Running(0));
    api.QivRegisterWrite(h, 0x224, 0x00);
    EXPECT_EQ(Read(h, 0x224), 0x10u);  // idle reports done whatever was written
}

TEST_F(SimDmaTest, ASoftwareResetStopsEveryChannel) {
    const QivHandle h = Open(kQ620);
    api.QivRegisterWrite(h, 0x248, 0x10000);
    api.QivRegisterWrite(h, 0x250, 0x80000);
    api.QivRegisterWrite(h, 0x244, 0x03);
    EXPECT_TRUE(Chip(kQ620).Dma().Running(2));
    Chip(kQ620).SoftwareReset();
    EXPECT_FALSE(Chip(kQ620).Dma().Running(2));
}

// Configuration space: status bits clear when written 1 and stay when
// written 0; read-only fields ignore writes.
TEST_F(SimDmaTest, ConfigurationSpaceClearsStatusBitsWrittenOneAndKeepsReadOnlyFields) {
    SimConfigSpace& config = Chip(k6273).Config();
    const uint32_t hotSwap = config.Read(0x48);
    config.Set(0x48, hotSwap | 0x00C00000);
    uint32_t value = (hotSwap & 0xFF00FFFF) | 0x00800000 | 0xFF;  // clear insertion, try the ID
    EXPECT_EQ(api.QivPciConfigRegisterWrite(api.Bus().Board(k6273).Bus(), api.Bus().Board(k6273).Slot(), 0x48, &value),
              kQivSuccess);
    EXPECT_EQ(config.Read(0x48), hotSwap | 0x00400000);
    const uint32_t identity = config.Read(0x00);
    value = 0x12345678;
    api.QivPciConfigRegisterWrite(api.Bus().Board(k6273).Bus(), api.Bus().Board(k6273).Slot(), 0x00, &value);
    EXPECT_EQ(config.Read(0x00), identity);
}

}  // namespace
