#include "app/EepromTransfer.h"

#include <cstdio>
#include <string>

#include "access/HexFormat.h"
#include "app/Backend.h"
#include "app/FrameTables.h"
#include "app/MainFrameModel.h"
#include "app/TarvikApp.h"
#include "eeprom/EepromDevice.h"
#include "eeprom/EepromEditor.h"
#include "eeprom/EepromFile.h"

namespace {

constexpr int kFailed = 1;
constexpr int kOffsetDigits = 2;
constexpr int kWordDigits = 4;

int Fail(const std::string& message) {
    std::fprintf(stderr, "tarvik: %s\n", message.c_str());
    return kFailed;
}

// The first byte offset, as the chip counts them, where the two differ.
std::string FirstDifference(const EepromImage& wrote, const EepromImage& read) {
    for (size_t w = 0; w < wrote.Words().size(); ++w) {
        if (wrote.Words()[w] == read.Words()[w]) continue;
        const uint32_t high = (wrote.Words()[w] ^ read.Words()[w]) >> 8;
        const auto offset = static_cast<uint32_t>(2 * w + (high ? 0 : 1));
        return "EEPROM offset " + Hex(offset, kOffsetDigits) + "h reads " + Hex(read.Words()[w], kWordDigits) +
               " where " + Hex(wrote.Words()[w], kWordDigits) + " was written (word " + std::to_string(w) + ")";
    }
    return {};
}

int ReadToFile(EepromEditor& editor, const std::string& path) {
    if (!editor.Initialise()) return Fail("cannot read the EEPROM");
    if (const auto fault = WriteEepromFile(path, editor.LastImage())) return Fail(*fault);
    return 0;
}

int WriteFromFile(EepromEditor& editor, DeviceContext& ctx, const std::string& path) {
    editor.Initialise();  // the fields the file then replaces
    if (!editor.LoadFile(path)) return Fail("cannot load " + path);
    if (!editor.Write().written) return Fail("cannot write the EEPROM");
    const auto readBack = ReadDeviceEeprom(ctx);
    if (!readBack) return Fail("cannot read the EEPROM back");
    const std::string difference = FirstDifference(editor.LastImage(), *readBack);
    if (!difference.empty()) return Fail("verify failed: " + difference);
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
    if (ctx.m_mode == ModeNone || !EepromMemberFor(chip)) return Fail("no QIV device whose EEPROM to program");

    // The checks of the Serial Eeprom command and of the view's opening.
    CMainFrameModel frame(app);
    if (!frame.SerialEepromMayOpen()) return Fail("the EEPROM is not accessible");
    EepromEditor editor(chip, ctx);
    int status = kFailed;
    if (!editor.Open())
        status = Fail("cannot read the EEPROM");
    else if (!options.eepromReadFile.empty())
        status = ReadToFile(editor, options.eepromReadFile);
    else
        status = WriteFromFile(editor, ctx, options.eepromWriteFile);
    app.Shutdown();
    return status;
}
