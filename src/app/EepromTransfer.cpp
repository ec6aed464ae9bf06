/*
 * Runs a headless EEPROM read or write. CTarvikApp starts up and optionally connects over serial,
 * then CMainFrameModel applies the Serial Eeprom command's checks, then an EepromEditor opened on
 * the current chip copies the EEPROM to a file or a file to the EEPROM. A non-empty read file
 * chooses the read; otherwise the write file is used. Each failure prints one "tarvik:" line to
 * standard error and gives status 1.
 */
#include "app/EepromTransfer.h"

#include <cstdio>
#include <string>

#include "app/Backend.h"
#include "app/FrameTables.h"
#include "app/MainFrameModel.h"
#include "app/TarvikApp.h"
#include "eeprom/EepromDevice.h"
#include "eeprom/EepromEditor.h"
#include "eeprom/EepromFile.h"

namespace {

constexpr int kFailed = 1;

// Prints the message and returns kFailed, so a caller can report and return in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tarvik: %s\n", message.c_str());
    return kFailed;
}

int ReadToFile(EepromEditor& editor, const std::string& path) {
    if (!editor.Initialise()) return Fail("cannot read the EEPROM");
    // A value from WriteEepromFile is the fault's text, which becomes the printed message.
    if (const auto fault = WriteEepromFile(path, editor.LastImage())) return Fail(*fault);
    return 0;
}

int WriteFromFile(EepromEditor& editor, const std::string& path) {
    editor.Initialise();  // the fields the file then replaces
    if (!editor.LoadFile(path)) return Fail("cannot load " + path);
    // The editor reads the image back and names the first difference.
    if (!editor.Write().written) return Fail("cannot write and verify the EEPROM");
    return 0;
}

}  // namespace

int RunEepromTransfer(const CommandLine& options) {
    TextPrompter prompter(stderr, options.answerYes ? PromptAnswer::Yes : PromptAnswer::No);
    CTarvikApp app(MakeBackend(options), prompter);
    app.Startup();
    if (!options.serialDevice.empty() && !app.ConnectAtStartup(options)) return Fail("cannot connect over " + options.serialDevice);
    DeviceContext& ctx = app.Context();
    const ChipType chip = ctx.CurrentChip();
    // ModeNone means no device is open; a chip for which EepromMemberFor gives nothing has no
    // EEPROM to program.
    if (ctx.m_mode == ModeNone || !EepromMemberFor(chip)) return Fail("no QIV device whose EEPROM to program");

    // The checks of the Serial Eeprom command and of the view's opening.
    CMainFrameModel frame(app);
    if (!frame.SerialEepromMayOpen()) return Fail("the EEPROM is not accessible");
    EepromEditor editor(chip, ctx);
    // Starts as a failure; each branch below overwrites it with its own result.
    int status = kFailed;
    // Open must succeed before either transfer runs; when both file options are set, the read
    // wins.
    if (!editor.Open())
        status = Fail("cannot read the EEPROM");
    else if (!options.eepromReadFile.empty())
        status = ReadToFile(editor, options.eepromReadFile);
    else
        status = WriteFromFile(editor, options.eepromWriteFile);
    app.Shutdown();
    return status;
}
