// The download view's workflow on the simulated board in PCI mode: the
// controls' enable rules, the input checks with their messages, the file
// history, and downloads through to the board.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "ImageFixtures.h"
#include "access/DeviceScan.h"
#include "download/DownloadWorkflow.h"
#include "sim/SimQivApi.h"
#include "support/FastXmodemClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SimulatedTime.h"

namespace {

using ::testing::ElementsAre;
namespace fs = std::filesystem;

// Stands in for the view: it keeps the message lines, the last status text and progress, and
// counts control changes; onPump runs inside PumpEvents, so a test can act, such as pressing
// Cancel, at the points where the workflow pumps events during a transfer.
class RecordingDisplay : public WorkflowDisplay {
public:
    void MessageAdded(const std::string& line) override { lines.push_back(line); }
    void MessagesCleared() override { lines.clear(); }
    void StatusShown(const std::string& text, bool) override { status = text; }
    void ProgressShown(const TransferProgress& progress) override { last = progress; }
    // A default TransferProgress has total 0, which the tests read as a cleared bar.
    void ProgressCleared() override { last = {}; }
    void ControlsChanged() override { ++changes; }
    void PumpEvents() override {
        if (onPump) onPump();
    }
    void ShowWaitCursor(bool) override {}

    std::vector<std::string> lines;
    std::string status;
    TransferProgress last;
    unsigned changes = 0;
    std::function<void()> onPump;
};

class DownloadWorkflowTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so sim, prompter and time must stay declared
    // before ctx, and display, remembered and clock before workflow.
    DownloadWorkflowTest() : ctx(sim, prompter, time), workflow(ctx, display, remembered, clock) {
        // The directory name includes the process id, so concurrent test processes use separate
        // folders; the destructor removes it with everything written in it.
        dir = fs::temp_directory_path() / ("tarvik-workflow-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    ~DownloadWorkflowTest() override { fs::remove_all(dir); }

    // PCI mode on the board of `chip`.
    void OpenBoard(ChipType chip = Chip6273) {
        // ScanBus must find the simulated board; the first scanned device with the wanted chip
        // type is opened, and its simulated board is kept in board.
        ASSERT_EQ(ScanBus(ctx), 1);
        for (size_t i = 0; i < ctx.m_scanList.Count(); ++i) {
            if (ctx.m_scanList.At(i)->chipType != chip) continue;
            ASSERT_EQ(OpenDevice(ctx, i), 1);
            board = &sim.Bus().Board(i);
            // The board's download monitor is given the simulated time's clock.
            board->DownloadMonitor().SetClock(time.Clock());
            return;
        }
    }

    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = dir / name;
        // The stream is a temporary, so the file is flushed and closed before the path is
        // returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::vector<uint8_t> Ram(uint32_t address, size_t bytes) {
        std::vector<uint8_t> out(bytes);
        // Reads the bytes back from board memory through the simulated bus at 8-bit width, to
        // compare with what was downloaded.
        sim.QivBusIopRead(ctx.m_hDevice, 0, address, 1, out.data(), static_cast<uint32_t>(bytes), QivWidth8);
        return out;
    }

    static std::vector<uint8_t> Program(size_t bytes) {
        std::vector<uint8_t> program(bytes);
        // Byte i holds (i + 1) mod 256, so a misplaced or dropped byte changes the comparison.
        std::iota(program.begin(), program.end(), uint8_t{1});
        return program;
    }

    SimQivApi sim;
    ScriptedPrompter prompter;
    SimulatedTime time;
    DeviceContext ctx;
    RecordingDisplay display;
    MemoryRememberedFiles remembered;
    FastXmodemClock clock;
    DownloadWorkflow workflow;
    SimBoard* board = nullptr;
    fs::path dir;
};

TEST_F(DownloadWorkflowTest, OpensOnRamWithTheDefaultTypesListed) {
    OpenBoard();
    ctx.m_device.ramImageFormat = ImageSrec;
    ctx.m_device.romImageFormat = ImageNone;
    workflow.Open();
    // RAM's default is S-Record, and the FLASH default set to ImageNone is listed as Binary.
    EXPECT_THAT(workflow.Messages(), ElementsAre("Ready to download...", "Default RAM Image Type:     S-Record",
                                                 "Default FLASH Image Type:  Binary"));
    EXPECT_EQ(workflow.Target(), DownloadTarget::Ram);
    EXPECT_EQ(workflow.ImageType(), ImageNone) << "no type is preset from the defaults";
    EXPECT_EQ(workflow.AddressLabel(), "Download address (Hex):");
    EXPECT_FALSE(workflow.Address().enabled);
    EXPECT_FALSE(workflow.Entry().enabled);
    EXPECT_FALSE(workflow.ReadBinaryEnabled());
    EXPECT_FALSE(workflow.ResetEnabled());
    EXPECT_TRUE(workflow.ResetAfterDownload());
    EXPECT_THAT(workflow.Address().entries, ElementsAre("00000", "20000", "40000", "60000", "70000"));
    EXPECT_EQ(workflow.CloseText(), "&Close");
    EXPECT_TRUE(prompter.Shown().empty());
}

TEST_F(DownloadWorkflowTest, WithoutPciDevicesOpeningSaysSo) {
    workflow.Open();
    // Without OpenBoard no device was scanned, so opening both prompts and logs the error.
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("ERROR: No PCI devices have been located\nCannot use download functions\n"));
    EXPECT_EQ(workflow.Messages().back(), "ERROR: No PCI devices found in system");
}

struct RuleCase {
    bool flash;
    ImageFormat type;
    bool address;
    bool entry;
};

class DownloadWorkflowRules : public DownloadWorkflowTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(DownloadWorkflowRules, ImageTypeDecidesTheAddressFields) {
    OpenBoard();
    workflow.Open();
    if (GetParam().flash) workflow.SelectFlash();
    workflow.SetAddressText("1000");
    workflow.SetEntryText("2000");
    workflow.SelectImageType(GetParam().type);
    EXPECT_EQ(workflow.Address().enabled, GetParam().address);
    EXPECT_EQ(workflow.Entry().enabled, GetParam().entry);
}

// For RAM only a binary image enables the address and entry fields; for FLASH every type enables
// the address, which is the flash offset, and none enables the entry.
INSTANTIATE_TEST_SUITE_P(Table, DownloadWorkflowRules,
                         ::testing::Values(RuleCase{false, ImageBinary, true, true},
                                           RuleCase{false, ImageCoff, false, false},
                                           RuleCase{false, ImageElf, false, false},
                                           RuleCase{false, ImageSrec, false, false},
                                           RuleCase{true, ImageBinary, true, false},
                                           RuleCase{true, ImageCoff, true, false},
                                           RuleCase{true, ImageElf, true, false},
                                           RuleCase{true, ImageSrec, true, false}));

TEST_F(DownloadWorkflowTest, EachTargetRemembersItsImageType) {
    OpenBoard();
    workflow.Open();
    workflow.SelectFlash();
    EXPECT_EQ(workflow.AddressLabel(), "Flash Offset (Hex):");
    EXPECT_TRUE(workflow.ReadBinaryEnabled());
    EXPECT_TRUE(workflow.ResetEnabled()) << "PCI mode";
    // COFF is chosen for FLASH while RAM still has no type; binary is then chosen for RAM, and
    // switching targets brings each one's own choice back.
    workflow.SelectImageType(ImageCoff);
    workflow.SelectRam();
    EXPECT_EQ(workflow.ImageType(), ImageNone);
    workflow.SelectImageType(ImageBinary);
    workflow.SelectFlash();
    EXPECT_EQ(workflow.ImageType(), ImageCoff);
    workflow.SelectRam();
    EXPECT_EQ(workflow.ImageType(), ImageBinary);
    EXPECT_TRUE(workflow.Address().enabled) << "a binary image needs its address";
    EXPECT_TRUE(workflow.Entry().enabled);
}

// One bad-input case: the file kind to create, the image type, the address and entry texts, the
// expected failure line and, if not empty, a part of the reason printed under it.
struct InputCase {
    const char* name;
    // "" none; "missing", "empty", "dir", "fifo", "garbage", "program", "header-only", "wrapping", "no-sections"
    const char* file;
    ImageFormat type;
    const char* address;
    const char* entry;
    const char* failure;  // the message of the step that failed
    const char* reason;   // "": none; else a part of the reason on the line after it
};

class DownloadWorkflowInput : public DownloadWorkflowTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(DownloadWorkflowInput, BadInputStopsWithItsMessageAndSendsNothing) {
    OpenBoard();
    workflow.Open();
    const std::string kind = GetParam().file;
    std::string path;
    if (kind == "missing") path = (dir / "no-such-file.bin").string();
    if (kind == "empty") path = WriteFile("empty.bin", {});
    if (kind == "dir") path = dir.string();
    if (kind == "fifo") {
        path = (dir / "fifo").string();
        // A FIFO is a path that exists but is not a regular file, which the open step must refuse.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    if (kind == "garbage") path = WriteFile("garbage.img", {'n', 'o', 't', ' ', 'e', 'l', 'f'});
    if (kind == "program") path = WriteFile("program.bin", Program(64));
    if (kind == "header-only") path = WriteFile("header.img", ElfFile(WordOrder::Big, 0, 0, {}));
    // 0x200 bytes loaded at 0xFFFFFF00 end 0x100 bytes past the 32-bit address space.
    if (kind == "wrapping") path = WriteFile("top.img", ElfFile(WordOrder::Big, 0xFFFFFF00, 0, Counting(0x200)));
    if (kind == "no-sections")
        path = WriteFile("comments.cof", CoffFile(WordOrder::Little, 0, {{".comment", 0, 4, 0x200, Counting(4)}}));
    workflow.SetFileText(path);
    // ImageNone leaves the type unselected, which the NoType case needs.
    if (GetParam().type != ImageNone) workflow.SelectImageType(GetParam().type);
    workflow.SetAddressText(GetParam().address);
    workflow.SetEntryText(GetParam().entry);

    EXPECT_FALSE(workflow.Download());
    EXPECT_EQ(workflow.Messages().front(), "Starting download...");
    const auto& messages = workflow.Messages();
    if (*GetParam().reason) {
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[messages.size() - 2], GetParam().failure);
        // Seven blanks line the reason up under the text that follows the seven characters of
        // "ERROR: ".
        EXPECT_THAT(messages.back(), ::testing::StartsWith("       ")) << "under the text after \"ERROR: \"";
        EXPECT_THAT(messages.back(), ::testing::HasSubstr(GetParam().reason));
    } else {
        EXPECT_EQ(messages.back(), GetParam().failure);
    }
    // Nothing was started on the board, the workflow is idle again, and the button reads Close
    // rather than Cancel.
    EXPECT_FALSE(board->DownloadMonitor().StartedEntry());
    EXPECT_FALSE(workflow.Busy());
    EXPECT_EQ(workflow.CloseText(), "&Close");
    EXPECT_EQ(workflow.Status(), "");
}

// "0" passes as an address but "000" and "123456789", nine hex digits beyond 32 bits, are refused;
// the ELF and COFF cases leave the address and entry empty, as those fields are disabled for RAM
// with those types.
INSTANTIATE_TEST_SUITE_P(
    Table, DownloadWorkflowInput,
    ::testing::Values(
        InputCase{"NoFile", "", ImageBinary, "0", "0", "ERROR: Please select a file to download.", ""},
        InputCase{"NoType", "program", ImageNone, "", "", "ERROR: Please select image type", ""},
        InputCase{"NoAddress", "program", ImageBinary, "", "0", "ERROR: Please enter an address(RAM) or offset(FLASH)",
                  ""},
        InputCase{"ThreeZeros", "program", ImageBinary, "000", "0",
                  "ERROR: Please enter a valid address(RAM) or offset(FLASH)", ""},
        InputCase{"NotHex", "program", ImageBinary, "xyz", "0",
                  "ERROR: Please enter a valid address(RAM) or offset(FLASH)", ""},
        InputCase{"Beyond32Bits", "program", ImageBinary, "123456789", "0",
                  "ERROR: Please enter a valid address(RAM) or offset(FLASH)", ""},
        InputCase{"NoEntry", "program", ImageBinary, "0", "",
                  "ERROR: Please Enter the RAM Entry Point address for this code", ""},
        InputCase{"EntryZeros", "program", ImageBinary, "0", "00000", "ERROR: Unable to read RAM Entry Point", ""},
        InputCase{"Missing", "missing", ImageBinary, "0", "0", "ERROR: Unable to open file.",
                  "no-such-file.bin: No such file or directory"},
        InputCase{"Empty", "empty", ImageBinary, "0", "0", "ERROR: Unable to open file.", "the file is empty"},
        InputCase{"Directory", "dir", ImageBinary, "0", "0", "ERROR: Unable to open file.",
                  " is a directory, not a regular file"},
        InputCase{"Fifo", "fifo", ImageBinary, "0", "0", "ERROR: Unable to open file.",
                  "fifo is a FIFO, not a regular file"},
        InputCase{"NotConvertible", "garbage", ImageElf, "", "",
                  "ERROR: Unable to convert input file to necessary format.", "not an IBM ELF file"},
        InputCase{"HeaderOnly", "header-only", ImageElf, "", "",
                  "ERROR: Unable to convert input file to necessary format.", "no bytes to load"},
        InputCase{"WrapsPastTheTop", "wrapping", ImageElf, "", "",
                  "ERROR: Unable to convert input file to necessary format.",
                  "the record at FFFFFF00h, 512 bytes long, runs past the top of the address space"},
        InputCase{"NothingToLoad", "no-sections", ImageCoff, "", "",
                  "ERROR: Unable to convert input file to necessary format.", "the image holds no bytes to load"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(DownloadWorkflowTest, BinaryToRamThroughPci) {
    OpenBoard();
    workflow.Open();
    const auto program = Program(3000);
    workflow.SetFileText(WriteFile("app.bin", program));
    workflow.SelectImageType(ImageBinary);
    // The address is accepted with a "0x" prefix and the entry without one; both are read as hex.
    workflow.SetAddressText("0x8000");
    workflow.SetEntryText("8010");
    ASSERT_TRUE(workflow.Download());

    EXPECT_EQ(Ram(0x8000, program.size()), program);
    EXPECT_EQ(board->DownloadMonitor().StartedEntry(), 0x8010u);
    EXPECT_THAT(workflow.Messages(),
                ElementsAre("Starting download...", "Loading file, please wait....", "Preparing image for download....",
                            "RAM Application:", "   Download Address: 00008000h", "   CPU Entry Point: 00008010h",
                            "PCI download to RAM: Waiting till IOP is ready ....", "Downloading data to IOP RAM....",
                            "Starting IOP RAM Application....", "Download Completed Successfully"));
    // The last progress reported covers every byte of the program.
    EXPECT_EQ(display.last.done, program.size());
    EXPECT_EQ(workflow.Address().entries.front(), "0x8000") << "the address is remembered";
    EXPECT_FALSE(workflow.Busy());
}

TEST_F(DownloadWorkflowTest, CancelWhileWaitingForTheIopReturnsToReady) {
    OpenBoard();
    workflow.Open();
    workflow.SetFileText(WriteFile("app.bin", Program(64)));
    workflow.SelectImageType(ImageBinary);
    workflow.SetAddressText("0");
    workflow.SetEntryText("0");
    // This runs while the workflow waits for the IOP: Cancel replaces Close, Download is disabled,
    // and CloseOrCancel returns false because it cancels instead of closing.
    display.onPump = [&] {
        EXPECT_EQ(workflow.CloseText(), "&Cancel");
        EXPECT_FALSE(workflow.DownloadEnabled());
        EXPECT_FALSE(workflow.CloseOrCancel()) << "Cancel does not close the view";
    };
    EXPECT_FALSE(workflow.Download());
    EXPECT_THAT(std::vector<std::string>(workflow.Messages().end() - 3, workflow.Messages().end()),
                ElementsAre("*** User Cancelled ***", "", "Ready to download..."));
    EXPECT_FALSE(workflow.CancelRequested()) << "cleared for the next download";
    // With the cancel flag cleared, the same call now closes the view.
    EXPECT_TRUE(workflow.CloseOrCancel());
}

TEST_F(DownloadWorkflowTest, FlashImagesAreCheckedAgainstTheFlashSize) {
    OpenBoard();
    // With boardType 10 the limit is reported as 256 KB, so the 300 KB image is refused after the
    // reprogramming warning is answered Yes.
    ctx.m_device.boardType = 10;
    workflow.Open();
    workflow.SelectFlash();
    workflow.SetFileText(WriteFile("big.bin", std::vector<uint8_t>(300 * 1024, 0xA5)));
    workflow.SelectImageType(ImageBinary);
    workflow.SetAddressText("0");
    prompter.Expect(PromptAnswer::Yes);
    EXPECT_FALSE(workflow.Download());
    EXPECT_EQ(prompter.Shown().front().substr(0, 60),
              "Warning:  Reprogramming the FLASH may render the board in an");
    EXPECT_EQ(workflow.Messages().back(), "ERROR: Unable to download file to the IOP");
    EXPECT_THAT(workflow.Messages(), ::testing::Contains("ERROR: Image (300kb) exceeds FLASH size(256kb)"));

    ctx.m_device.boardType = 1;
    workflow.SetFileText(WriteFile("small.bin", std::vector<uint8_t>(64 * 1024, 0xA5)));
    // The 64 KB image at offset 0x78000 would end at 0x88000, which the offset check refuses.
    workflow.SetAddressText("78000");
    prompter.Expect(PromptAnswer::Yes);
    EXPECT_FALSE(workflow.Download());
    EXPECT_THAT(workflow.Messages(), ::testing::Contains("ERROR: Image exceeds FLASH limit - Offset is too large"));
}

TEST_F(DownloadWorkflowTest, DecliningTheFlashWarningGoesBackToReady) {
    OpenBoard();
    workflow.Open();
    workflow.SelectFlash();
    workflow.SetFileText(WriteFile("app.bin", Program(64)));
    workflow.SelectImageType(ImageBinary);
    workflow.SetAddressText("0");
    // Answering No stops before anything else and leaves the message list reset to the ready line
    // alone.
    prompter.Expect(PromptAnswer::No);
    EXPECT_FALSE(workflow.Download());
    EXPECT_THAT(workflow.Messages(), ElementsAre("Ready to download..."));
}

TEST_F(DownloadWorkflowTest, FileHistoryKeepsEightMostRecentFirst) {
    OpenBoard();
    workflow.Open();
    // Nine files are browsed, but only eight are kept: app8 is newest, and app0 is dropped.
    for (int i = 0; i < 9; ++i) workflow.Browsed("/images/app" + std::to_string(i) + ".bin");
    EXPECT_EQ(workflow.File().entries.size(), 8u);
    EXPECT_EQ(workflow.File().entries.front(), "/images/app8.bin");
    EXPECT_EQ(workflow.File().entries.back(), "/images/app1.bin") << "the oldest went";
    // The match ignores case, so APP4.BIN replaces app4.bin at the top instead of adding a ninth
    // entry.
    workflow.Browsed("/IMAGES/APP4.BIN");
    EXPECT_EQ(workflow.File().entries.front(), "/IMAGES/APP4.BIN");
    EXPECT_EQ(workflow.File().entries.size(), 8u) << "the same file, whatever its case, moved to the top";
    // The list is then APP4, app8, app7, app6, ...; index 3 is app6, which becomes the text and
    // moves to the top, and its folder becomes the browse start folder.
    workflow.ChooseFile(3);
    EXPECT_EQ(workflow.File().text, workflow.File().entries.front());
    EXPECT_EQ(workflow.Browse().startFolder, "/images");

    workflow.Closing();
    const auto stored = remembered.Load();
    EXPECT_EQ(stored.size(), 8u);
    // Keys count down from the top of the list, so with eight entries the newest, app6, is saved
    // as File07 and reopens as the text.
    EXPECT_EQ(stored.at("File07"), "/images/app6.bin") << "the first entry under the highest key";

    DownloadWorkflow reopened(ctx, display, remembered, clock);
    reopened.Open();
    EXPECT_EQ(reopened.File().text, "/images/app6.bin");
    EXPECT_EQ(reopened.File().entries.size(), 8u);

    reopened.Closing();  // a shorter history leaves no stale keys behind
    MemoryRememberedFiles fewer;
    // The keys run the other way: "/b", first in the list, is stored under the highest key,
    // File01.
    SaveFileHistory(fewer, {"/b", "/a"});
    EXPECT_THAT(fewer.Load(), ElementsAre(std::pair<const std::string, std::string>("File00", "/a"),
                                          std::pair<const std::string, std::string>("File01", "/b")));
}

TEST_F(DownloadWorkflowTest, AHistoryPathThatBeginsAnotherIsKeptAndEntriesCanBeForgotten) {
    remembered.Save({{"File00", "/images/app.bin"}, {"File01", "/images/app.bin.old"}, {"File02", "/images/APP.BIN.OLD"}});
    workflow.Open();
    // Loading takes the highest key first, so APP.BIN.OLD leads and app.bin.old, the same file in
    // another case, is dropped, while app.bin is kept even though app.bin.old begins with it.
    EXPECT_THAT(workflow.File().entries, ElementsAre("/images/APP.BIN.OLD", "/images/app.bin"));

    workflow.SetFileText("/images/app.b");
    workflow.ForgetFile(0);
    EXPECT_THAT(workflow.File().entries, ElementsAre("/images/app.bin"));
    EXPECT_EQ(workflow.File().text, "/images/app.b") << "forgetting an entry leaves the typed text alone";
    // An index past the end of the list leaves the list as it is.
    workflow.ForgetFile(5);
    EXPECT_EQ(workflow.File().entries.size(), 1u);
    workflow.Closing();
    EXPECT_THAT(remembered.Load(), ElementsAre(std::pair<const std::string, std::string>("File00", "/images/app.bin")));
}

TEST_F(DownloadWorkflowTest, TheProgressGoesWhenAnAttemptStartsAndWhenOneEndsShort) {
    OpenBoard();
    workflow.Open();
    workflow.SetFileText(WriteFile("app.bin", Program(3000)));
    workflow.SelectImageType(ImageBinary);
    workflow.SetAddressText("0");
    workflow.SetEntryText("0");
    ASSERT_TRUE(workflow.Download());
    EXPECT_EQ(display.last.done, 3000u) << "a completed transfer stays shown";

    unsigned shownDuringAttempt = 0;
    // Records the total shown while the ELF attempt runs; 0 means the bar was cleared when the
    // attempt began.
    display.onPump = [&] { shownDuringAttempt = static_cast<unsigned>(display.last.total); };
    workflow.SetFileText(WriteFile("garbage.img", Program(100)));
    workflow.SelectImageType(ImageElf);
    EXPECT_FALSE(workflow.Download());
    EXPECT_EQ(shownDuringAttempt, 0u) << "the last transfer went when the attempt started";
    EXPECT_EQ(display.last.total, 0u);

    char beyondRam[16];
    // The address, 16 bytes below the end of simulated RAM, leaves no room for the 3000-byte
    // program, so the transfer fails once started.
    std::snprintf(beyondRam, sizeof beyondRam, "%X", SimBoard::kRamSize - 16);
    workflow.SelectImageType(ImageBinary);
    workflow.SetFileText(WriteFile("app.bin", Program(3000)));
    workflow.SetAddressText(beyondRam);
    workflow.SetEntryText("0");
    display.onPump = nullptr;
    EXPECT_FALSE(workflow.Download());
    EXPECT_EQ(workflow.Messages().back(), "ERROR: Unable to download file to the IOP");
    EXPECT_EQ(display.last.total, 0u) << "a failed transfer leaves no progress behind";
}

TEST_F(DownloadWorkflowTest, ReadBinaryIsUnavailableOverASerialLink) {
    OpenBoard();
    workflow.Open();
    workflow.SelectFlash();
    EXPECT_TRUE(workflow.ReadBinaryEnabled());
    EXPECT_EQ(workflow.ReadBinaryNote(), "");
    // The mode is changed without reopening, and the enable rule and its note follow it at once.
    ctx.m_mode = ModeSerial;
    EXPECT_FALSE(workflow.ReadBinaryEnabled());
    EXPECT_THAT(workflow.ReadBinaryNote(), ::testing::HasSubstr("PCI mode"));
}

TEST_F(DownloadWorkflowTest, BrowseFiltersFollowTheImageType) {
    OpenBoard();
    workflow.Open();
    // Index 4 is All Files, the filter chosen while no type is selected.
    EXPECT_EQ(workflow.Browse().selectedFilter, 4u);
    EXPECT_THAT(workflow.Browse().filters,
                ElementsAre("Binary Files (*.bin)", "COFF Files (*.cof)", "IBM ELF Files (*.img)",
                            "Motorola S-Record Files (*.mot)", "All Files (*.*)"));
    for (const auto& [type, filter] : {std::pair{ImageBinary, 0u}, {ImageCoff, 1u}, {ImageElf, 2u}, {ImageSrec, 3u}}) {
        workflow.SelectImageType(type);
        EXPECT_EQ(workflow.Browse().selectedFilter, filter);
    }
    EXPECT_EQ(workflow.Browse().startFolder, "") << "no file yet";
}

TEST(TransferProgressText, ShowsRateAndTimeLeftOnceMeasurable) {
    // 16384 bytes in 2 s is 8 KB/s; the 49152 bytes left take 6 s; 16384 of 65536 is 25 percent;
    // at 0 ms no rate or time is shown.
    EXPECT_EQ((TransferProgress{0, 65536, std::chrono::milliseconds(0)}).Text(), "0 KB of 64 KB");
    EXPECT_EQ((TransferProgress{16384, 65536, std::chrono::milliseconds(2000)}).Text(),
              "16 KB of 64 KB, 8.0 KB/s, 6 s left");
    EXPECT_EQ((TransferProgress{16384, 65536, std::chrono::milliseconds(2000)}).Percent(), 25);
}

}  // namespace

TEST_F(DownloadWorkflowTest, CancelWhileProgrammingFlashWarnsAndPutsTheWindowBack) {
    OpenBoard();
    // Unlike the other FLASH downloads, no answer is scripted here before Download.
    ctx.m_flashWarning = false;
    workflow.Open();
    workflow.SelectFlash();
    workflow.SelectImageType(ImageBinary);
    // 0x6000 bytes is 24 KB, so the cancel at the 4k status comes after programming has begun.
    workflow.SetFileText(WriteFile("app.bin", Program(0x6000)));
    workflow.SetAddressText("0");
    // The two chip registers are read before the download, so the test can check that the cancel
    // puts them back.
    const uint32_t remapBefore = board->Chip().Register(0x04);
    const uint32_t regionBefore = board->Chip().Register(0x18);
    display.onPump = [&] {
        if (workflow.Status().starts_with("Programming Flash: 4k")) workflow.CloseOrCancel();
    };
    EXPECT_FALSE(workflow.Download());

    EXPECT_EQ(board->Chip().Register(0x04), remapBefore);
    EXPECT_EQ(board->Chip().Register(0x18), regionBefore);
    EXPECT_THAT(prompter.Shown(), ::testing::Contains("Warning:  FLASH may have been erased.  Please reprogram it."));
    EXPECT_THAT(std::vector<std::string>(workflow.Messages().end() - 4, workflow.Messages().end()),
                ElementsAre("*** User Cancelled ***", "Restoring QIV chip settings...", "", "Ready to download..."));
}

TEST_F(DownloadWorkflowTest, ReadBinarySavesTheFlashFromTheOffset) {
    OpenBoard();
    const auto program = Program(0x300);
    // The program sits at flash offset 0x20000, where the read starts.
    board->Flash()->Load(program, 0x20000);
    workflow.Open();
    workflow.SelectFlash();
    workflow.SetAddressText("20000");
    const auto request = workflow.ReadBinary();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->defaultSuffix, "bin");
    const std::string path = (dir / "flash.bin").string();
    ASSERT_TRUE(workflow.ReadBinaryInto(path));

    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> saved{std::istreambuf_iterator<char>(in), {}};
    // A read runs from the offset to the end of the flash: 0x80000 - 0x20000 = 0x60000 bytes, the
    // first 0x300 of which are the program.
    ASSERT_EQ(saved.size(), 0x80000u - 0x20000u);
    EXPECT_TRUE(std::equal(program.begin(), program.end(), saved.begin()));
    EXPECT_EQ(workflow.Messages().back(), "Succeeded in writing FLASH to file");
    EXPECT_FALSE(workflow.ReadBinaryInto(""));
    EXPECT_EQ(workflow.Messages().back(), "ERROR: Invalid File name");
}

TEST_F(DownloadWorkflowTest, ReadBinaryRefusesAnOffsetThatIsNoNumberAndSaysWhyTheFileStaysUnwritten) {
    OpenBoard();
    workflow.Open();
    workflow.SelectFlash();
    // Each text is refused rather than read as 0, while " 0x7F000", with a leading blank and
    // prefix, is accepted.
    for (const char* text : {"-1", "x10", " -0x10"}) {
        workflow.SetAddressText(text);
        EXPECT_FALSE(workflow.ReadBinary()) << text << " would read from 0";
        EXPECT_EQ(workflow.Messages().back(), "ERROR: Error read base address");
    }
    workflow.SetAddressText(" 0x7F000");
    ASSERT_TRUE(workflow.ReadBinary());
    // The folder does not exist, so the write fails and the system's reason is printed under the
    // failure line.
    EXPECT_FALSE(workflow.ReadBinaryInto((dir / "no-such-folder" / "flash.bin").string()));
    const auto& messages = workflow.Messages();
    EXPECT_EQ(messages[messages.size() - 2], "ERROR: Unable to write FLASH to file.");
    EXPECT_THAT(messages.back(), ::testing::StartsWith("       "));
    EXPECT_THAT(messages.back(), ::testing::HasSubstr("No such file or directory"));
}

namespace {

// Read Binary by either access kind: the host through its window (6273) and
// the IOP's FLASH service (Q620).
class ReadBinaryCancel : public DownloadWorkflowTest, public ::testing::WithParamInterface<ChipType> {};

TEST_P(ReadBinaryCancel, ShowsProgressAndStopsWithoutWritingTheFile) {
    OpenBoard(GetParam());
    workflow.Open();
    workflow.SelectFlash();
    // Reading from 0x10000 covers 0x80000 - 0x10000 = 0x70000 bytes, shown as 448K.
    workflow.SetAddressText("10000");
    ASSERT_TRUE(workflow.ReadBinary());
    const std::string path = (dir / "flash.bin").string();
    std::vector<std::string> statuses;
    TransferProgress whenCancelled;
    display.onPump = [&] {
        statuses.push_back(display.status);
        // Busy and CancelRequested guard the cancel, so it is requested once even if the same
        // status is pumped again.
        if (display.status == "Reading Flash: 8k of 448K" && workflow.Busy() && !workflow.CancelRequested()) {
            whenCancelled = display.last;
            EXPECT_FALSE(workflow.CloseOrCancel());
        }
    };

    EXPECT_FALSE(workflow.ReadBinaryInto(path));
    // A cancelled read creates no file at the path, not even a partial one.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_THAT(statuses, ::testing::Contains("Reading Flash: 4k of 448K"));
    EXPECT_EQ(whenCancelled.done, 8u * 1024);
    EXPECT_EQ(whenCancelled.total, 0x70000u);
    EXPECT_EQ(display.last.total, 0u) << "the bar does not keep a read that stopped";
    EXPECT_THAT(workflow.Messages(), ::testing::Contains("*** User Cancelled ***"));
    EXPECT_THAT(std::vector<std::string>(workflow.Messages().end() - 3, workflow.Messages().end()),
                ElementsAre("FLASH read cancelled: nothing was written to " + path, "", "Ready to download..."));
    EXPECT_FALSE(workflow.Busy());
    EXPECT_EQ(workflow.CloseText(), "&Close");

    // The cancel is over: the next read goes through.
    display.onPump = nullptr;
    ASSERT_TRUE(workflow.ReadBinaryInto(path));
    EXPECT_EQ(fs::file_size(path), 0x70000u);
}

// Both chips run the same test: the 6273 reads through the host's window and the Q620 through the
// IOP's FLASH service.
INSTANTIATE_TEST_SUITE_P(DownloadWorkflowTest, ReadBinaryCancel, ::testing::Values(Chip6273, ChipQ620));

}  // namespace
