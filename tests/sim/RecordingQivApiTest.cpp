// The recording decorator: one line per call in the documented format, every
// call forwarded with its result, and the inner layer's host windows.

#include <gtest/gtest.h>

#include <array>

#include "sim/SimFixture.h"
#include "support/RecordingQivApi.h"

namespace {

// The fixture's simulated api is wrapped, so each call goes through the recorder to the
// simulation.
class RecordingQivApiTest : public SimFixture {
protected:
    RecordingQivApi recorder{api};
};

TEST_F(RecordingQivApiTest, RecordsEachCallWithItsArgumentsInHex) {
    QivLocation location;
    // request goes in as kQivFindCount and comes back as the device count, 4 on this fixture's
    // bus.
    uint32_t request = kQivFindCount;
    ASSERT_EQ(recorder.QivPciDeviceFind(location, request), kQivSuccess);
    EXPECT_EQ(request, 4u);

    const SimBoard& board = api.Bus().Board(k6271);
    QivHandle handle = nullptr;
    QivLocation at{0xA271, kQivVendorId, board.Bus(), board.Slot(), {}};
    ASSERT_EQ(recorder.QivPciDeviceOpen(at, handle), kQivSuccess);
    // A null output pointer is accepted; the returned value comes from the simulated chip.
    EXPECT_EQ(recorder.QivRegisterRead(handle, 0x70, nullptr), 0x62715E2Du);
    recorder.QivRegisterWrite(handle, 0x6C, 0x40000000);
    const uint32_t line = 0x10B;
    // The write logs the value pointed to (10B); the read with a null pointer logs only bus, slot
    // and offset.
    recorder.QivPciConfigRegisterWrite(board.Bus(), board.Slot(), 0x3C, &line);
    recorder.QivPciConfigRegisterRead(board.Bus(), board.Slot(), 0x3C, nullptr);
    recorder.QivRegisterMailboxWrite(handle, 6, 0xAAAAAAAA);
    recorder.QivRegisterDoorbellSet(handle, 0x32466C53);
    const uint8_t one = 1;
    recorder.QivBusIopWrite(handle, 0, 0x80000000, 1, &one, 1, QivWidth8);
    std::array<uint16_t, 0x2C> image{};
    recorder.QivSerialEepromRead(handle, EepromNM93CS46, image.data(), 0x58);
    ASSERT_EQ(recorder.QivPciDeviceClose(handle), kQivSuccess);

    // Numbers are logged in hex without a prefix, bus and slot padded to two digits; handles and
    // buffer pointers are not logged.
    const std::vector<std::string> expected{
        "QivPciDeviceFind(FFFFFFFF, FFFFFFFF, FFFFFFFF, FFFFFFFF, 13881)",
        "QivPciDeviceOpen(A271, 5E2D, 01, 04)",
        "QivRegisterRead(70)",
        "QivRegisterWrite(6C, 40000000)",
        "QivPciConfigRegisterWrite(01, 04, 3C, 10B)",
        "QivPciConfigRegisterRead(01, 04, 3C)",
        "QivRegisterMailboxWrite(6, AAAAAAAA)",
        "QivRegisterDoorbellSet(32466C53)",
        "QivBusIopWrite(0, 80000000, 1, 1, 0)",
        "QivSerialEepromRead(0, 58)",
        "QivPciDeviceClose()",
    };
    EXPECT_EQ(recorder.Calls(), expected);
    // Register 0x6C gained kControlSoftwareReset from the 0x40000000 written above, so the call
    // reached the chip.
    EXPECT_TRUE(Chip(k6271).Register(0x6C) & kControlSoftwareReset) << "the write was forwarded";
    // This IOP write fails in the simulation, and the recorder hands that failure back unchanged.
    EXPECT_NE(recorder.QivBusIopWrite(handle, 0, 0, 1, &one, 1, QivWidth8), kQivSuccess)
        << "results come from the inner layer";

    // Clear empties the log without touching the inner layer.
    recorder.Clear();
    EXPECT_TRUE(recorder.Calls().empty());
}

TEST_F(RecordingQivApiTest, SharesTheInnerLayersHostWindows) {
    // Same object address: the recorder exposes the inner layer's windows rather than its own.
    EXPECT_EQ(&recorder.HostWindows(), &api.HostWindows());
    const SimBoard& board = api.Bus().Board(k6273);
    QivHandle handle = nullptr;
    ASSERT_EQ(recorder.QivPciDeviceOpen({0xFFFFFFFF, 0xFFFFFFFF, board.Bus(), board.Slot(), {}}, handle), kQivSuccess);
    std::array<uint32_t, 6> bars{};
    ASSERT_EQ(recorder.QivPciBaseAddressesGet(handle, bars.data()), kQivSuccess);
    uint32_t id = 0;
    // Reading BAR 0 plus 0x70 through the shared windows returns the board's identity register, as
    // QivRegisterRead(0x70) did for the 6271.
    ASSERT_TRUE(recorder.HostWindows().Load(bars[0] + 0x70, 4, id));
    EXPECT_EQ(id, 0x62735E2Du);
}

}  // namespace
