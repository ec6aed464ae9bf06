// The board monitor's FLASH service works in steps: the host reaches the
// board while the part erases, and sees the work end through its polls.

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include "SimFixture.h"
#include "download/MonitorMailboxes.h"

namespace {

using namespace std::chrono_literals;
namespace fs = monitor_mailbox::flash_service;

class SimFlashServiceTest : public SimFixture {
protected:
    SimFlashServiceTest() : handle(Open(kQ620)), data(0x3000) {
        std::iota(data.begin(), data.end(), uint8_t{0x21});
        const auto clock = [this] { return start + std::chrono::milliseconds(elapsedMs.load()); };
        Board().Flash()->SetClock(clock);
        Board().FlashService()->SetClock(clock);
        Board().Flash()->SetEraseTimes(1s, 1s);
    }

    SimBoard& Board() { return api.Bus().Board(kQ620); }
    SimFlashService& Service() { return *Board().FlashService(); }
    uint32_t Mailbox(uint32_t n) { return api.QivRegisterMailboxRead(handle, n, nullptr); }
    bool Working() {
        auto lock = Board().Lock();
        return Service().Working();
    }
    bool FlashHoldsData() {
        auto lock = Board().Lock();
        return std::equal(data.begin(), data.end(), Board().Flash()->Contents().begin() + kOffset);
    }

    // Asks for the service, stages the data in its buffer and rings for programming.
    void RingForProgramming() {
        api.QivRegisterMailboxWrite(handle, fs::kRequestMailbox, fs::kRequest);
        api.QivRegisterDoorbellSet(handle, fs::kProgramDoorbell);
        ASSERT_EQ(Mailbox(fs::kRequestMailbox), fs::kAnswer);
        const uint32_t buffer = Mailbox(fs::kBufferMailbox);
        const auto bytes = static_cast<uint32_t>(data.size());
        ASSERT_EQ(api.QivBusIopWrite(handle, 0, buffer, 1, data.data(), bytes, QivWidth32), kQivSuccess);
        api.QivRegisterMailboxWrite(handle, fs::kOffsetMailbox, kOffset);
        api.QivRegisterMailboxWrite(handle, fs::kCountMailbox, bytes);
        api.QivRegisterMailboxWrite(handle, fs::kTypeMailbox, Board().Flash()->Part().flashType);
        api.QivRegisterDoorbellSet(handle, fs::kProgramDoorbell);
    }

    static constexpr uint32_t kOffset = 0x20000;
    QivHandle handle;
    std::vector<uint8_t> data;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::atomic<int64_t> elapsedMs{0};
};

TEST_F(SimFlashServiceTest, HostReachesTheBoardWhileThePartErases) {
    RingForProgramming();
    // The ring came back while the part erases.
    EXPECT_TRUE(Working());
    int status = -1;
    api.QivRegisterRead(handle, 0, &status);
    EXPECT_EQ(status, kQivSuccess);
    EXPECT_NE(Mailbox(fs::kCompletionMailbox), fs::kDone);

    elapsedMs = 1001;
    EXPECT_EQ(Mailbox(fs::kCompletionMailbox), fs::kDone);  // the poll moves the work on
    EXPECT_EQ(Mailbox(fs::kResultMailbox), fs::kSuccess);
    EXPECT_FALSE(Working());
    EXPECT_TRUE(FlashHoldsData());
}

TEST_F(SimFlashServiceTest, AnEraseThatNeverEndsFailsAtTheServicesLimit) {
    Board().Flash()->Faults().eraseNeverCompletes = true;
    RingForProgramming();
    elapsedMs = SimFlashService::kEraseWaitLimit.count() - 1;
    EXPECT_NE(Mailbox(fs::kCompletionMailbox), fs::kDone);
    elapsedMs = SimFlashService::kEraseWaitLimit.count();
    EXPECT_EQ(Mailbox(fs::kCompletionMailbox), fs::kDone);
    EXPECT_EQ(Mailbox(fs::kResultMailbox), SimFlashService::kFailure);
}

// The emulated board's own FLASH download takes the same steps and lets the
// board go while the part erases.
TEST_F(SimFlashServiceTest, TheMonitorsOwnProgrammingLetsTheHostInWhileThePartErases) {
    const uint32_t source = SimFlashService::kBufferAddress;
    ASSERT_EQ(api.QivBusIopWrite(handle, 0, source, 1, data.data(), static_cast<uint32_t>(data.size()), QivWidth32),
              kQivSuccess);
    std::atomic<bool> programmed{false};
    std::thread monitor([&] {
        auto lock = Board().Lock();
        programmed = Service().Program(lock, source, kOffset, static_cast<uint32_t>(data.size()), Service().Part());
    });
    const auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!Working() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();

    int status = -1;
    api.QivRegisterRead(handle, 0, &status);
    EXPECT_EQ(status, kQivSuccess);
    EXPECT_TRUE(Working());  // the read got in before the erase was over

    elapsedMs = 1001;
    monitor.join();
    EXPECT_TRUE(programmed);
    EXPECT_TRUE(FlashHoldsData());
}

}  // namespace
