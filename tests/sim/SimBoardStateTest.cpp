// A simulated board with a state folder keeps its EEPROM across runs, in a
// folder of its own beside other boards', and a board that cannot keep a
// write reports it as a failed write.

#include "sim/SimBoardState.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "sim/SimBus.h"
#include "sim/SimQivApi.h"
#include "sim/monitor/BoardMonitor.h"

namespace {

namespace fs = std::filesystem;

class SimBoardState : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tarvik-state-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SimBoardState, EachBoardKeepsItsEepromAcrossRuns) {
    const std::vector<ChipType> chips{Chip6273, Chip6273};
    ASSERT_FALSE(PrepareStateFolder((dir / "state").string()));
    const std::string state = (dir / "state").string();
    {
        SimBus bus = SimBus::ForChips(chips, state);
        EXPECT_TRUE(fs::exists(fs::path(BoardStateFolder(state, Chip6273, 1, 4)) / "eeprom.bin"))
            << "the reference image is kept from the start";
        std::vector<uint16_t> words = bus.Board(1).Chip().Eeprom();
        words[6] = 0x1234;  // mailbox 0, high half
        ASSERT_TRUE(bus.Board(1).Chip().WriteEeprom(words));
    }
    SimBus again = SimBus::ForChips(chips, state);
    EXPECT_EQ(again.Board(1).Chip().Eeprom()[6], 0x1234) << "the second board's write survived";
    EXPECT_EQ(again.Board(1).Chip().Register(0x78) >> 16, 0x1234u) << "and was loaded at power-up";
    EXPECT_NE(again.Board(0).Chip().Eeprom()[6], 0x1234) << "the first board has its own";
    EXPECT_NE(SimBus::ForChips(chips).Board(1).Chip().Eeprom()[6], 0x1234) << "without the folder, the defaults";
}

// What the emulated board's own FLASH download programs is there when it
// is started again with the same folder.
TEST_F(SimBoardState, TheEmulatedBoardKeepsItsFlashAcrossRuns) {
    const std::string state = (dir / "state").string();
    ASSERT_FALSE(PrepareStateFolder(state));
    MonitorOptions options;
    options.stateDir = state;
    const std::vector<uint8_t> bytes{0x12, 0x34, 0x56, 0x78};
    constexpr uint32_t kOffset = 0x100;
    {
        BoardMonitor monitor(Chip6273, options);
        SimBoard& board = monitor.Board();
        auto lock = board.Lock();
        for (uint32_t i = 0; i < bytes.size(); ++i)
            ASSERT_TRUE(board.LocalBus().Write(BoardMonitor::kFlashDownloadWord + i, 1, bytes[i]));
        SimFlashService& service = *board.FlashService();
        ASSERT_TRUE(service.Program(lock, BoardMonitor::kFlashDownloadWord, kOffset, 4, service.Part()));
    }
    BoardMonitor again(Chip6273, options);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), again.Board().Flash()->Contents().begin() + kOffset));
    EXPECT_NE(BoardMonitor(Chip6273).Board().Flash()->Contents()[kOffset], bytes[0]) << "without the folder, erased";
}

// A board keeps its FLASH while it runs too, once the part has been quiet
// for a moment: a program killed before it could tidy up loses nothing
// programmed before.
TEST_F(SimBoardState, TheFlashIsKeptOnceItIsQuietWhileTheBoardRuns) {
    const std::string state = (dir / "state").string();
    ASSERT_FALSE(PrepareStateFolder(state));
    MonitorOptions options;
    options.stateDir = state;
    BoardMonitor monitor(Chip6273, options);
    SimBoard& board = monitor.Board();
    const fs::path kept = fs::path(BoardStateFolder(state, Chip6273, board.Bus(), board.Slot())) / "flash.bin";
    constexpr uint32_t kOffset = 0x200;
    {
        auto lock = board.Lock();
        ASSERT_TRUE(board.LocalBus().Write(BoardMonitor::kFlashDownloadWord, 1, 0x5A));
        SimFlashService& service = *board.FlashService();
        ASSERT_TRUE(service.Program(lock, BoardMonitor::kFlashDownloadWord, kOffset, 1, service.Part()));
    }
    const auto keptByte = [&]() -> int {
        std::ifstream in(kept, std::ios::binary);
        in.seekg(kOffset);
        return in ? in.get() : -1;
    };
    const auto deadline = std::chrono::steady_clock::now() + 20 * SimFlashKeeper::kQuiet;
    while (keptByte() != 0x5A && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(SimFlashKeeper::kQuiet / 5);
    EXPECT_EQ(keptByte(), 0x5A) << "kept while the board still runs";
}

TEST_F(SimBoardState, AWriteThatCannotBeKeptFails) {
    const std::string state = (dir / "state").string();
    SimQivApi api{SimBus::ForChips(std::vector<ChipType>{Chip6271}, state)};
    // The board's folder becomes a file: nothing can be kept there any more.
    const fs::path folder = BoardStateFolder(state, Chip6271, 1, 4);
    fs::remove_all(folder);
    { std::ofstream blocker(folder); }
    SimChip& chip = api.Bus().Board(0).Chip();
    const std::vector<uint16_t> words = chip.Eeprom();
    EXPECT_FALSE(chip.WriteEeprom(words));
    EXPECT_NE(chip.EepromWriteFault().find("cannot create " + folder.string()), std::string::npos)
        << chip.EepromWriteFault();
    EXPECT_FALSE(PrepareStateFolder(folder.string()).value_or("").empty()) << "a file is no state folder";
}

TEST_F(SimBoardState, AKeptFileOfTheWrongSizeIsIgnored) {
    const std::string state = (dir / "state").string();
    const fs::path folder = BoardStateFolder(state, Chip6275, 1, 4);
    fs::create_directories(folder);
    { std::ofstream(folder / "eeprom.bin") << "short"; }
    EXPECT_FALSE(LoadKeptEeprom(folder.string(), 0x88));
    SimBus bus = SimBus::ForChips(std::vector<ChipType>{Chip6275}, state);
    EXPECT_EQ(fs::file_size(folder / "eeprom.bin"), 0x88u) << "replaced by the reference image";
}

}  // namespace
