// A simulated board with a state folder keeps its EEPROM and FLASH across
// runs, in a folder of its own beside other boards' that it holds alone; a
// board that cannot keep a write reports it as a failed write, and a kept
// file that is not what the board keeps is refused and left as it is.

#include "sim/SimBoardState.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <thread>

#include "access/DeviceScan.h"
#include "download/FlashProgrammer.h"
#include "sim/SimBus.h"
#include "sim/SimQivApi.h"
#include "sim/monitor/BoardMonitor.h"
#include "support/RecordingStatus.h"
#include "support/ScriptedPrompter.h"
#include "support/SimulatedTime.h"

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

    // The notes the boards give about their state folder.
    SimStateReport Collect() {
        return [this](const std::string& message) { notes.push_back(message); };
    }
    static std::string Contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Each entry of a folder with what it is: a link's target, a regular file's contents, or its type.
    static std::map<std::string, std::string> Snapshot(const fs::path& folder) {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const auto status = entry.symlink_status();
            entries[entry.path().filename().string()] =
                fs::is_symlink(status)        ? "-> " + fs::read_symlink(entry.path()).string()
                : fs::is_regular_file(status) ? Contents(entry.path())
                                              : "type " + std::to_string(static_cast<int>(status.type()));
        }
        return entries;
    }

    fs::path dir;
    std::vector<std::string> notes;
};

bool AnyHas(const std::vector<std::string>& notes, const std::string& part) {
    return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
}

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
    SimQivApi api{SimBus::ForChips(std::vector<ChipType>{Chip6271}, state, Collect())};
    // The board's folder becomes a file: nothing can be kept there any more.
    const fs::path folder = BoardStateFolder(state, Chip6271, 1, 4);
    fs::remove_all(folder);
    { std::ofstream blocker(folder); }
    SimChip& chip = api.Bus().Board(0).Chip();
    const std::vector<uint16_t> words = chip.Eeprom();
    EXPECT_FALSE(chip.WriteEeprom(words));
    EXPECT_TRUE(AnyHas(notes, "cannot keep " + (folder / "eeprom.bin").string())) << ::testing::PrintToString(notes);
    EXPECT_NE(chip.EepromWriteFault().find("cannot keep " + (folder / "eeprom.bin").string()), std::string::npos)
        << chip.EepromWriteFault();
    EXPECT_FALSE(PrepareStateFolder(folder.string()).value_or("").empty()) << "a file is no state folder";
}

// A kept file that is not a regular file of the board's size is refused
// with a note naming it and why; the board starts from its defaults, and
// neither the file, nor what a link points at, nor anything else in the
// folder is written, not even when the board's memories are written.
TEST_F(SimBoardState, AStateFileThatIsNotWhatTheBoardKeepsIsRefusedAndLeftAlone) {
    const std::string state = (dir / "state").string();
    const fs::path folder = BoardStateFolder(state, Chip6273, 1, 4);
    const fs::path notesFile = dir / "notes.txt";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* file;
        const char* why;
    };
    const std::vector<Case> cases{
        {"a link to a file elsewhere", [&] { fs::create_symlink("../../notes.txt", folder / "eeprom.bin"); }, "eeprom.bin",
         "is a symbolic link"},
        {"a short EEPROM image", [&] { Put(folder / "eeprom.bin", "short"); }, "eeprom.bin", "has the wrong size (5 bytes"},
        {"a long FLASH image", [&] { Put(folder / "flash.bin", std::string(0x80001, 'x')); }, "flash.bin",
         "has the wrong size (over 524288 bytes"},
        {"a link to the FLASH", [&] { fs::create_symlink(notesFile, folder / "flash.bin"); }, "flash.bin", "is a symbolic link"},
        {"a folder", [&] { fs::create_directory(folder / "eeprom.bin"); }, "eeprom.bin", "is not a regular file"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo((folder / "flash.bin").c_str(), 0600), 0); }, "flash.bin",
         "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(folder);
        Put(notesFile, "the user's notes");
        c.make();
        const auto before = Snapshot(folder);
        notes.clear();
        {
            SimBus bus = SimBus::ForChips(std::vector<ChipType>{Chip6273}, state, Collect());
            SimBoard& board = bus.Board(0);
            EXPECT_EQ(board.Chip().EepromContents().FileBytes(),
                      SimBus::ForChips(std::vector<ChipType>{Chip6273}).Board(0).Chip().EepromContents().FileBytes());
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_TRUE(AnyHas(notes, (folder / c.file).string() + " " + c.why)) << notes[0];
            EXPECT_TRUE(AnyHas(notes, "writes nothing in " + folder.string())) << notes[0];

            auto words = board.Chip().Eeprom();
            words[6] = 0x4321;
            EXPECT_FALSE(board.Chip().WriteEeprom(words)) << "a write that cannot be kept fails";
            auto lock = board.Lock();
            board.Flash()->Load(std::vector<uint8_t>{0x12});
            EXPECT_FALSE(board.KeepFlash());
        }
        EXPECT_EQ(Contents(notesFile), "the user's notes");
        auto after = Snapshot(folder);
        EXPECT_EQ(after.erase("lock"), 1u);
        EXPECT_EQ(after, before) << "nothing but the lock file was written";
    }
}

// The board's folder is its own while it runs: a second board on the same
// folder is told who holds it and keeps nothing there.
TEST_F(SimBoardState, ASecondBoardOnTheSameFolderIsToldItIsInUse) {
    const std::string state = (dir / "state").string();
    const std::vector<ChipType> chips{Chip6273};
    SimBus first = SimBus::ForChips(chips, state, Collect());
    EXPECT_TRUE(notes.empty()) << ::testing::PrintToString(notes);
    SimBus second = SimBus::ForChips(chips, state, Collect());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_TRUE(AnyHas(notes, BoardStateFolder(state, Chip6273, 1, 4) + " is in use by another program (process " +
                                  std::to_string(getpid()) + ")"))
        << notes[0];
    const std::vector<uint16_t> words = second.Board(0).Chip().Eeprom();
    EXPECT_FALSE(second.Board(0).Chip().WriteEeprom(words));
    EXPECT_TRUE(first.Board(0).Chip().WriteEeprom(words)) << "the holder goes on keeping";
}

// Temporary files that writers killed before their rename left behind go at
// the next start; other files stay.
TEST_F(SimBoardState, StaleTemporariesAreRemovedAtTheNextStart) {
    const std::string state = (dir / "state").string();
    const fs::path folder = BoardStateFolder(state, Chip6273, 1, 4);
    fs::create_directories(folder);
    const std::vector<std::string> stale{"eeprom.bin.tmp-a1B2c3", "flash.bin.tmp-ZZZZZZ"};
    const std::vector<std::string> kept{"flash.bin.tmp-abc", "notes.bin.tmp-a1B2c3", "flash.bin.tmp-a1B2c3.txt",
                                        "eeprom.bin.tmp-a1-2c3"};
    for (const auto& name : stale) Put(folder / name, "partial");
    for (const auto& name : kept) Put(folder / name, "mine");
    SimBus bus = SimBus::ForChips(std::vector<ChipType>{Chip6273}, state, Collect());
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
}

// What a programmer reports as programmed is kept before it says so, and
// a FLASH that cannot be kept fails the programming, on either way of
// programming: the host through the window (6273) or the IOP's service (Q620).
TEST_F(SimBoardState, FlashThatCannotBeKeptFailsTheProgramming) {
    const std::string state = (dir / "state").string();
    const std::vector<ChipType> chips{Chip6273, ChipQ620};
    SimQivApi api{SimBus::ForChips(chips, state, Collect())};
    ScriptedPrompter prompter;
    SimulatedTime time;
    DeviceContext ctx(api, prompter, time);
    ASSERT_EQ(ScanBus(ctx), 1);
    const std::vector<uint8_t> image{0xDE, 0xAD, 0xBE, 0xEF};
    for (size_t i = 0; i < chips.size(); ++i) {
        SCOPED_TRACE(chips[i]);
        ASSERT_EQ(OpenDevice(ctx, i), 1);
        SimBoard& board = api.Bus().Board(i);
        // The part's busy times pass at every look, as the host's simulated sleeps do.
        board.Flash()->SetClock([t = std::chrono::steady_clock::now()]() mutable { return t += std::chrono::milliseconds(1); });
        const fs::path folder = BoardStateFolder(state, chips[i], board.Bus(), board.Slot());
        const fs::path kept = folder / "flash.bin";
        const auto now = [] { return std::chrono::steady_clock::now(); };
        const FlashOptions noReset{.resetIop = false, .verify = true, .limits = {}};
        RecordingStatus status;
        ASSERT_TRUE(FlashProgrammer(ctx, status, now, noReset).ProgramFlash(image, 0x100))
            << ::testing::PrintToString(status.messages) << ::testing::PrintToString(notes);
        ASSERT_EQ(fs::file_size(kept), board.Flash()->Size()) << "kept before the success was reported";
        EXPECT_EQ(Contents(kept).substr(0x100, 4), "\xDE\xAD\xBE\xEF");

        // The folder is taken away (as a full disk or a read-only folder would).
        const fs::path moved = folder.string() + ".moved";
        fs::rename(folder, moved);
        Put(folder, "in the way");
        notes.clear();
        status = {};
        EXPECT_FALSE(FlashProgrammer(ctx, status, now, noReset).ProgramFlash(std::vector<uint8_t>{1, 2, 3, 4}, 0x200))
            << ::testing::PrintToString(status.messages);
        EXPECT_TRUE(AnyHas(notes, "cannot keep " + kept.string())) << ::testing::PrintToString(notes) << ::testing::PrintToString(status.messages);
        fs::remove(folder);
        fs::rename(moved, folder);
    }
}

}  // namespace
