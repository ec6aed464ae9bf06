// How the emulated monitor unpacks a downloaded compressed binary: every
// layout the host's converters produce, with the XModem padding behind it.

#include <gtest/gtest.h>

#include <memory>

#include "download/CompressedImage.h"
#include "download/MonitorMailboxes.h"
#include "sim/monitor/ImageUnpacker.h"

namespace {

// Size of the simulated RAM; it is also the window length on the bus and the limit handed to
// UnpackImage.
constexpr uint32_t kRam = 0x10000;

struct Unpacking : ::testing::TestWithParam<RecordLayout> {
    // RAM is mapped at local address 0, so a record's address is its RAM offset.
    Unpacking() { bus.Attach(0, kRam, ram); }
    std::shared_ptr<SimRam> ram = std::make_shared<SimRam>(kRam);
    SimLocalBus bus;
};

TEST_P(Unpacking, EveryProducersLayoutLandsInRam) {
    RecordWriter writer(GetParam(), 64);
    const uint8_t first[] = {1, 2, 3};
    const uint8_t second[] = {9, 8, 7, 6, 5};
    // Append returns a false value when it accepts a record.
    ASSERT_FALSE(writer.Append(0x1000, first));
    ASSERT_FALSE(writer.Append(0x2002, second));
    std::vector<uint8_t> image = writer.Finish();
    // The 0xFF tail must not be counted as a record, as records == 2 below shows.
    image.resize(128, 0xFF);  // the rest of the last XModem block

    const auto unpacked = UnpackImage(image, bus, kRam);
    ASSERT_TRUE(unpacked);
    // 3 + 5 = 8 bytes; highest is the last byte written, 0x2002 + 5 - 1 = 0x2006, so the range is
    // inclusive.
    EXPECT_EQ(unpacked->records, 2u);
    EXPECT_EQ(unpacked->bytes, 8u);
    EXPECT_EQ(unpacked->lowest, 0x1000u);
    EXPECT_EQ(unpacked->highest, 0x2006u);
    EXPECT_EQ(ram->Byte(0x1002), 3);
    EXPECT_EQ(ram->Byte(0x2002), 9);
    EXPECT_EQ(ram->Byte(0x2006), 5);
}

// Both matching and mixed word orders are covered, each with the flag on and off in at least one
// case.
INSTANTIATE_TEST_SUITE_P(Layouts, Unpacking,
                         ::testing::Values(RecordLayout{WordOrder::Big, WordOrder::Big, false},
                                           RecordLayout{WordOrder::Big, WordOrder::Big, true},
                                           RecordLayout{WordOrder::Little, WordOrder::Little, false},
                                           RecordLayout{WordOrder::Little, WordOrder::Little, true},
                                           RecordLayout{WordOrder::Big, WordOrder::Little, false},
                                           RecordLayout{WordOrder::Little, WordOrder::Big, true}));

// 128 bytes of 0x5A are not taken as an image, and a two-byte record starting at kRam - 1 would
// write the byte at kRam, one past the end, so both are refused.
TEST(UnpackImage, RefusesWhatDoesNotFitInRam) {
    SimLocalBus bus;
    bus.Attach(0, kRam, std::make_shared<SimRam>(kRam));
    const std::vector<uint8_t> noise(128, 0x5A);
    EXPECT_FALSE(UnpackImage(noise, bus, kRam));
    RecordWriter writer(RecordLayout::Uniform(true, false), 32);
    const uint8_t data[] = {1, 2};
    ASSERT_FALSE(writer.Append(kRam - 1, data));
    EXPECT_FALSE(UnpackImage(writer.Finish(), bus, kRam)) << "runs past the end of RAM";
}

// For the RAM request the second value becomes argument; for the FLASH request the third becomes
// length. Code 0 and the PCI announcement code give no request.
TEST(DownloadRequest, OnlyTheTwoRequestCodesStartADownload) {
    namespace mb = monitor_mailbox;
    const auto ram = DownloadRequestFrom(mb::kSerialRamRequest, 0x100, 7);
    ASSERT_TRUE(ram);
    EXPECT_EQ(ram->target, DownloadRequest::Target::Ram);
    EXPECT_EQ(ram->argument, 0x100u);
    const auto flash = DownloadRequestFrom(mb::kSerialFlashRequest, 0x20000, 0x300);
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->target, DownloadRequest::Target::Flash);
    EXPECT_EQ(flash->length, 0x300u);
    EXPECT_FALSE(DownloadRequestFrom(0, 0, 0));
    EXPECT_FALSE(DownloadRequestFrom(mb::kPciAnnounce, 0, 0));
}

}  // namespace
