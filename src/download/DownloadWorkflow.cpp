/*
 * Controller of the download view. Open fills the controls, and the Select handlers switch the
 * target and image type and let ApplyImageRule enable the address and entry combos. Download runs
 * CheckInput, then LoadAndRun (read the file, PrepareImage, RunDownload), between StartBusy and
 * EndBusy. Read Binary takes two calls in order: ReadBinary checks the offset and stores it in
 * m_readOffset, then ReadBinaryInto, given the saved path, reads from that offset to the end of
 * FLASH into the file. m_cancelRequested is set by RequestCancel and cleared when an operation
 * starts and ends.
 */
#include "download/DownloadWorkflow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "access/WholeFileIo.h"
#include "download/FlashProgrammer.h"
#include "download/MessageText.h"
#include "download/PciDownload.h"
#include "download/ProgramFile.h"
#include "download/SerialDownload.h"
#include "download/WordOrder.h"
#include "serial/BoardIdentity.h"
#include "serial/IopFrames.h"
#include "serial/SerialLink.h"

namespace {

// FlashSizeOf uses this board type to choose between the two sizes below.
constexpr uint32_t kSmallFlashBoardType = 10;
constexpr uint32_t kSmallFlashBytes = 256 * 1024;
constexpr uint32_t kFlashBytes = 512 * 1024;
constexpr int64_t kSerialHeaderBytes = 16;  // the first record's header and the end record

// Asked with Yes/No before each FLASH download while the context's flash warning is on; any answer
// but Yes stops CheckInput.
constexpr const char* kFlashWarning =
    "Warning:  Reprogramming the FLASH may render the board in an unusable state.\n"
    "An invalid FLASH may require manual reprogramming with an I/O programmer.\n\n"
    "Are you sure you want to continue?";
// Shown only when a PCI FLASH program ends by Cancel, as the operation may have stopped after
// erasing.
constexpr const char* kFlashErasedWarning = "Warning:  FLASH may have been erased.  Please reprogram it.";
// A failure's reason goes on the line after it, under the text after "ERROR: ".
constexpr std::string_view kReasonIndent = "       ";

// A hex field as the view reads it; nothing when it is not a 32-bit value
// or reads as 0 without being one of the texts that mean 0.
std::optional<uint32_t> HexField(const std::string& text, std::initializer_list<std::string_view> zeroTexts) {
    // ParseNumber returns 64 bits, so values above UINT32_MAX can be caught and refused here.
    const uint64_t value = iop::ParseNumber(text);
    if (value > UINT32_MAX) return std::nullopt;
    // A result of 0 passes only when the text matches one of zeroTexts exactly; for the address
    // field ("0" and "00000") a text like "0x0" is refused even if it parses to 0.
    if (value == 0 && std::find(zeroTexts.begin(), zeroTexts.end(), text) == zeroTexts.end()) return std::nullopt;
    return static_cast<uint32_t>(value);
}

// Whether a field's text starts with a number at all (after blanks and an
// optional "0x"): "-1" or "x" would otherwise read as 0.
bool StartsWithHexNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    // The prefix is removed only when something follows it, so "0x" alone keeps its '0' and counts
    // as a number, while "0xg" does not.
    if (text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    return !text.empty() && std::isxdigit(static_cast<unsigned char>(text.front()));
}

// Unknown formats fall to the default case, which is COFF here but Binary for the FLASH line
// below.
std::string_view DefaultRamTypeLine(uint16_t format) {
    switch (format) {
        case ImageElf: return "Default RAM Image Type:     IBM ELF";
        case ImageBinary: return "Default RAM Image Type:     Binary";
        case ImageSrec: return "Default RAM Image Type:     S-Record";
        default: return "Default RAM Image Type:     COFF";
    }
}

std::string_view DefaultFlashTypeLine(uint16_t format) {
    switch (format) {
        case ImageCoff: return "Default FLASH Image Type:  COFF";
        case ImageElf: return "Default FLASH Image Type:  IBM ELF";
        case ImageSrec: return "Default FLASH Image Type:  S-Record";
        default: return "Default FLASH Image Type:  Binary";
    }
}

// Only the edit text is cleared; the combo's list of entries stays.
void Empty(ComboState& combo, bool enabled) {
    combo.text.clear();
    combo.enabled = enabled;
}

}  // namespace

uint32_t FlashSizeOf(const DeviceRecord& device) {
    return device.boardType == kSmallFlashBoardType ? kSmallFlashBytes : kFlashBytes;
}

DownloadWorkflow::DownloadWorkflow(DeviceContext& ctx, WorkflowDisplay& display, RememberedFilesStore& remembered,
                                   XmodemClock& xmodemClock)
    : m_ctx(ctx), m_display(display), m_remembered(remembered), m_xmodemClock(xmodemClock) {}

// --- opening and the controls ------------------------------------------------------

void DownloadWorkflow::Open() {
    // No image type is checked on either target after opening.
    m_rememberedRam = m_rememberedFlash = m_imageType = ImageNone;
    AddMessage("Ready to download...");
    AddMessage(std::string(DefaultRamTypeLine(m_ctx.m_device.ramImageFormat)));
    AddMessage(std::string(DefaultFlashTypeLine(m_ctx.m_device.romImageFormat)));
    // The missing-device error is shown both as a dialog and in the list, but the controls are
    // still set up below.
    if (m_ctx.m_mode != ModeSerial && m_ctx.m_scanList.Empty()) {
        m_ctx.Ask().Message("ERROR: No PCI devices have been located\nCannot use download functions\n");
        AddMessage("ERROR: No PCI devices found in system");
    }
    // Clearing the target first keeps SelectRam from returning at its guard, so the RAM controls
    // are always applied on opening.
    m_target.reset();
    SelectRam();
    m_file.entries = LoadFileHistory(m_remembered);
    // The most recent history entry is preselected; an empty history leaves the field blank.
    m_file.text = m_file.entries.empty() ? std::string() : m_file.entries.front();
    m_address.entries.assign(kAddressPresets.begin(), kAddressPresets.end());
    m_address.text.clear();
    m_display.ControlsChanged();
}

void DownloadWorkflow::SelectRam() {
    // Re-selecting the current target must do nothing: SwitchTarget would otherwise store this
    // target's type as the other target's remembered type.
    if (m_target == DownloadTarget::Ram) return;
    m_readBinaryEnabled = false;
    m_addressLabel = "Download address (Hex):";
    SwitchTarget(DownloadTarget::Ram);
    // The RAM address starts empty and disabled; ApplyImageRule below enables it again for a
    // binary image.
    Empty(m_address, false);
    m_entry.enabled = false;
    m_resetEnabled = false;
    // Runs after SwitchTarget so that the type restored for this target decides the fields; with
    // no type it returns and leaves them as set here.
    ApplyImageRule();
    m_display.ControlsChanged();
}

void DownloadWorkflow::SelectFlash() {
    if (m_target == DownloadTarget::Flash) return;
    m_addressLabel = "Flash Offset (Hex):";
    SwitchTarget(DownloadTarget::Flash);
    // A FLASH download takes no entry point, while the offset field is always enabled.
    Empty(m_entry, false);
    m_address.enabled = true;
    m_readBinaryEnabled = true;
    // Reset after download is offered only in PCI mode.
    m_resetEnabled = m_ctx.m_mode == ModePci;
    ApplyImageRule();
    m_display.ControlsChanged();
}

// Each target keeps the image type last checked for it.
void DownloadWorkflow::SwitchTarget(DownloadTarget target) {
    // Example: ELF checked on RAM, then FLASH selected stores ELF in m_rememberedRam and restores
    // the FLASH type; going back to RAM restores ELF.
    if (target == DownloadTarget::Ram) {
        m_rememberedFlash = m_imageType;
        m_imageType = m_rememberedRam;
    } else {
        m_rememberedRam = m_imageType;
        m_imageType = m_rememberedFlash;
    }
    m_target = target;
}

void DownloadWorkflow::SelectImageType(ImageFormat format) {
    m_imageType = format;
    ApplyImageRule();
    m_display.ControlsChanged();
}

// Which addresses the image type needs on the current target. A type
// checked again on a target switch gets its fields as if clicked, so a
// binary image never goes out without the address the user typed.
void DownloadWorkflow::ApplyImageRule() {
    if (m_imageType == ImageNone || !m_target) return;
    const bool binary = m_imageType == ImageBinary;
    // On RAM a binary image needs both the load address and the entry point; every other type has
    // both fields cleared and disabled.
    if (*m_target == DownloadTarget::Ram) {
        if (binary) {
            m_address.enabled = m_entry.enabled = true;
        } else {
            Empty(m_address, false);
            Empty(m_entry, false);
        }
        return;
    }
    // On FLASH the offset is always needed; a binary image keeps its entry text but disabled,
    // other types have it cleared.
    m_address.enabled = true;
    if (binary)
        m_entry.enabled = false;
    else
        Empty(m_entry, false);
}

void DownloadWorkflow::ForgetFile(size_t index) {
    // An out-of-range index is ignored, here and in ChooseFile.
    if (index >= m_file.entries.size()) return;
    m_file.entries.erase(m_file.entries.begin() + static_cast<std::ptrdiff_t>(index));
    m_display.ControlsChanged();
}

void DownloadWorkflow::ChooseFile(size_t index) {
    if (index >= m_file.entries.size()) return;
    // Swapping moves the chosen entry to the front: choosing index 2 of [a, b, c] gives [c, b, a].
    std::swap(m_file.entries[index], m_file.entries.front());
    m_file.text = m_file.entries.front();
    m_display.ControlsChanged();
}

BrowseRequest DownloadWorkflow::Browse() const {
    BrowseRequest request;
    request.filters = {"Binary Files (*.bin)", "COFF Files (*.cof)", "IBM ELF Files (*.img)",
                       "Motorola S-Record Files (*.mot)", "All Files (*.*)"};
    // Indexes follow the order of the filters above; with no type checked, All Files is selected.
    switch (m_imageType) {
        case ImageBinary: request.selectedFilter = 0; break;
        case ImageCoff: request.selectedFilter = 1; break;
        case ImageElf: request.selectedFilter = 2; break;
        case ImageSrec: request.selectedFilter = 3; break;
        default: request.selectedFilter = 4; break;
    }
    // The folder is the file text up to its last '/', so "dir/x.bin" starts in "dir"; text without
    // '/' gives no folder.
    const size_t slash = m_file.text.rfind('/');
    if (slash != std::string::npos) request.startFolder = m_file.text.substr(0, slash);
    return request;
}

void DownloadWorkflow::Browsed(const std::string& path) {
    // An empty path changes neither the history nor the file text.
    if (path.empty()) return;
    Remember(m_file, path);
    m_display.ControlsChanged();
}

void DownloadWorkflow::Remember(ComboState& combo, const std::string& text) {
    auto& entries = combo.entries;
    // An entry matching per SameHistoryEntry is removed and reinserted at the front; otherwise a
    // list already holding kHistoryEntries loses its last entry to make room.
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const std::string& e) { return SameHistoryEntry(e, text); });
    if (same != entries.end())
        entries.erase(same);
    else if (entries.size() >= kHistoryEntries)
        entries.pop_back();
    entries.insert(entries.begin(), text);
    combo.text = text;
}

std::string DownloadWorkflow::ReadBinaryNote() const {
    return m_ctx.m_mode == ModeSerial ? "Reading the FLASH back needs PCI mode: the board's serial monitor cannot send it"
                                      : std::string();
}

std::optional<SaveRequest> DownloadWorkflow::ReadBinary() {
    m_display.ProgressCleared();
    // Refused with a note dialog, in addition to the button being disabled in serial mode by
    // ReadBinaryEnabled.
    if (m_ctx.m_mode == ModeSerial) {
        m_ctx.Ask().Message("Note: Reading of the FLASH in Serial mode has not yet been implemented.\n",
                            PromptIcon::Information);
        return std::nullopt;
    }
    if (m_address.text.empty()) {
        AddMessage("ERROR: Enter the Flash offset to start reading from");
        return std::nullopt;
    }
    const uint64_t offset = iop::ParseNumber(m_address.text);
    if (offset > UINT32_MAX || !StartsWithHexNumber(m_address.text)) {
        AddMessage("ERROR: Error read base address");
        return std::nullopt;
    }
    // The offset must leave at least one byte: on a 512 KB board 0x7FFFF reads one byte and
    // 0x80000 is refused.
    if (offset >= FlashSizeOf(m_ctx.m_device)) {
        AddMessage("ERROR: Image exceeds FLASH limit - Offset is too large");
        return std::nullopt;
    }
    // Kept for ReadBinaryInto, which the view calls once the save dialog returns a path.
    m_readOffset = static_cast<uint32_t>(offset);
    return SaveRequest{{"Binary Files (*.bin)", "COFF Files (*.cof)", "IBM Image Files (*.img)", "All Files (*.*)"},
                       "bin"};
}

bool DownloadWorkflow::ReadBinaryInto(const std::string& path) {
    if (path.empty()) {
        AddMessage("ERROR: Invalid File name");
        return false;
    }
    AddMessage(MessageText("Flash image will be saved as: %s", path.c_str()));
    // The buffer runs from the offset to the end of FLASH, e.g. offset 0x40000 on a 512 KB board
    // gives 0x40000 bytes.
    std::vector<uint8_t> flash(FlashSizeOf(m_ctx.m_device) - m_readOffset);
    StartBusy();
    // Only the time limits are set; the other FlashOptions members keep their defaults.
    FlashProgrammer programmer(m_ctx, *this, m_steadyClock, {.limits = m_flashLimits});
    bool written = false;
    const bool read = programmer.ReadFlash(m_readOffset, flash);
    if (!read) {
        // A cancelled read writes no file and returns the list to the ready state instead of
        // reporting an error.
        if (m_cancelRequested) {
            AddMessage(MessageText("FLASH read cancelled: nothing was written to %s", path.c_str()));
            AddMessage("");
            AddMessage("Ready to download...");
        } else {
            AddMessage("ERROR: Unable to read from FLASH.");
        }
    } else {
        ShowStatus("Writing FLASH to file....", true);
        // An empty result means the file was written; otherwise it holds the reason shown on the
        // next line.
        const auto fault = ReplaceFileWhole(path, flash);
        written = !fault;
        AddMessage(written ? "Succeeded in writing FLASH to file" : "ERROR: Unable to write FLASH to file.");
        if (fault) AddReason(*fault);
    }
    // EndBusy gets whether the read succeeded, so the progress stays shown when only the file
    // write failed.
    EndBusy(read);
    return written;
}

bool DownloadWorkflow::CloseOrCancel() {
    // While busy the button cancels and the view stays open; it can close only after the operation
    // ends.
    if (!m_busy) return true;
    RequestCancel();
    return false;
}

void DownloadWorkflow::Closing() {
    SaveFileHistory(m_remembered, m_file.entries);
    // All three combos are reset, including the address and entry histories, which are not stored.
    m_file = m_address = m_entry = ComboState{};
    ClearMessages();
}

// --- status services -------------------------------------------------------------------

void DownloadWorkflow::ShowStatus(const std::string& text, bool addToList) {
    // The status line changes before the display is told; with addToList the same text is also
    // appended to the message list.
    m_status = text;
    m_display.StatusShown(text, addToList);
    if (addToList) AddMessage(text);
}

void DownloadWorkflow::AddMessage(const std::string& text) {
    m_messages.push_back(text);
    m_display.MessageAdded(text);
}

void DownloadWorkflow::AddReason(const std::string& reason) {
    if (!reason.empty()) AddMessage(std::string(kReasonIndent) + reason);
}

void DownloadWorkflow::ClearMessages() {
    m_messages.clear();
    m_display.MessagesCleared();
}

void DownloadWorkflow::ShowProgress(uint64_t done, uint64_t total) {
    const auto now = m_steadyClock();
    // A report of 0 done restarts the elapsed time, so each transfer must report 0 first for its
    // time to count from its own start.
    if (done == 0) m_transferStart = now;
    m_display.ProgressShown(
        {done, total, std::chrono::duration_cast<std::chrono::milliseconds>(now - m_transferStart)});
}

// --- Download ----------------------------------------------------------------------------

bool DownloadWorkflow::Download() {
    // Cleared before the checks so a Cancel from an earlier attempt cannot stop this one.
    m_cancelRequested = false;
    m_display.ProgressCleared();
    ClearMessages();
    AddMessage("Starting download...");
    const auto input = CheckInput();
    m_display.ControlsChanged();  // the histories took the texts
    // Input errors return before StartBusy, so no busy state or status line is left behind.
    if (!input) return false;

    StartBusy();
    ShowStatus("Loading file, please wait....", true);
    const bool completed = LoadAndRun(*input);
    EndBusy(completed);
    return completed;
}

void DownloadWorkflow::StartBusy() {
    m_cancelRequested = false;
    m_busy = true;
    m_display.ControlsChanged();
}

// Clicks the window could not take while a step held it (the bus write, a
// FLASH erase) are served before the Close button reads "&Close" again: a
// Cancel pressed during the operation must never land as Close.
void DownloadWorkflow::EndBusy(bool completed) {
    m_display.PumpEvents();
    m_busy = false;
    // Cleared after the pump, so a Cancel served there cannot carry over into the next operation.
    m_cancelRequested = false;
    ShowStatus("", false);
    // After success the final progress stays shown; a failed or cancelled run clears it.
    if (!completed) m_display.ProgressCleared();
    m_display.ControlsChanged();
}

std::optional<DownloadWorkflow::Checked> DownloadWorkflow::CheckInput() {
    if (m_file.text.empty()) {
        AddMessage("ERROR: Please select a file to download.");
        return std::nullopt;
    }
    // The file goes to the history before the other checks, so it is remembered even if the
    // download is refused.
    Remember(m_file, m_file.text);
    if (!m_target) {
        AddMessage("ERROR: Invalid Device Type");
        return std::nullopt;
    }
    Checked input{*m_target, m_imageType};
    const bool flash = input.target == DownloadTarget::Flash;
    // Serial FLASH programming needs the board's serial-FLASH capability bit; a context with no
    // serial access is refused too.
    if (m_ctx.m_mode == ModeSerial && flash) {
        const CSerialChipAccess* serial = SerialAccessOf(m_ctx);
        if (!serial || !(serial->Identity().boardCaps & BoardIdentity::kCapsSerialFlash)) {
            AddMessage("ERROR: IOP does not support serial FLASH programming");
            return std::nullopt;
        }
    }
    if (input.format == ImageNone) {
        AddMessage("ERROR: Please select image type");
        return std::nullopt;
    }
    // The address is read only when enabled, so for non-binary RAM images the load address stays 0
    // here and LoadAndRun takes it from the prepared image.
    if (m_address.enabled) {
        if (m_address.text.empty()) {
            AddMessage("ERROR: Please enter an address(RAM) or offset(FLASH)");
            return std::nullopt;
        }
        const std::string text = m_address.text;
        // The text is remembered before it is parsed, so even a value that fails to parse enters
        // the history.
        Remember(m_address, text);
        const auto value = HexField(text, {"0", "00000"});
        if (!value) {
            AddMessage("ERROR: Please enter a valid address(RAM) or offset(FLASH)");
            return std::nullopt;
        }
        input.flashOffset = *value;
        // On FLASH the typed value is the offset and the load address is the device's FLASH base;
        // on RAM the typed value is the load address.
        input.loadAddress = flash ? m_ctx.m_device.flashBase : *value;
    }
    if (m_entry.enabled) {
        if (m_entry.text.empty()) {
            AddMessage("ERROR: Please Enter the RAM Entry Point address for this code");
            return std::nullopt;
        }
        // Only "0" counts as a deliberate zero entry point.
        const auto value = HexField(m_entry.text, {"0"});
        if (!value) {
            AddMessage("ERROR: Unable to read RAM Entry Point");
            return std::nullopt;
        }
        input.entryPoint = *value;
    }
    // Asked last, so the warning appears only once every field has passed.
    if (flash && m_ctx.m_flashWarning &&
        m_ctx.Ask().Ask(kFlashWarning, PromptButtons::YesNo, PromptIcon::Error) != PromptAnswer::Yes) {
        // Saying No clears the list back to the ready state rather than leaving an error.
        ClearMessages();
        AddMessage("Ready to download...");
        return std::nullopt;
    }
    return input;
}

bool DownloadWorkflow::LoadAndRun(const Checked& input) {
    ProgramFile file = ReadProgramFile(m_file.text);
    switch (file.status) {
        case ProgramFileStatus::CannotOpen:
            AddMessage("ERROR: Unable to open file.");
            AddReason(file.reason);
            return false;
        case ProgramFileStatus::TooLarge:
            // The size is shown in KB and capped at INT32_MAX so it fits the %d field.
            AddMessage(MessageText("ERROR: Unable to allocate memory for File buffer (%dkb)",
                              static_cast<int>(std::min<uint64_t>(file.size / 1024, INT32_MAX))));
            return false;
        case ProgramFileStatus::ShortRead:
            AddMessage("ERROR: Unable to read file.");
            AddReason(file.reason);
            return false;
        case ProgramFileStatus::Ok: break;
    }

    ShowStatus("Preparing image for download....", true);
    const PlanRequest plan{m_ctx.m_mode.load(), input.format, input.target, input.loadAddress,
                           m_ctx.m_device.bigEndianCpu == 1};
    const auto image = PrepareImage(std::move(file.bytes), plan, *this);
    if (!image) {
        AddMessage("ERROR: Unable to convert input file to necessary format.");
        AddReason(image.Error().Describe());
        return false;
    }
    // The prepared image's load address replaces the checked one; its entry point replaces the
    // typed one only when the image carries one.
    Checked prepared = input;
    prepared.loadAddress = image.Value().loadAddress;
    if (image.Value().entryPoint) prepared.entryPoint = *image.Value().entryPoint;

    if (RunDownload(image.Value(), prepared)) {
        AddMessage("Download Completed Successfully");
        return true;
    }
    // A cancelled download ends with the ready line instead of an error.
    if (m_cancelRequested) {
        AddMessage("");
        AddMessage("Ready to download...");
    } else {
        AddMessage("ERROR: Unable to download file to the IOP");
    }
    return false;
}

bool DownloadWorkflow::RunDownload(const PreparedImage& image, const Checked& input) {
    const bool serial = m_ctx.m_mode == ModeSerial;
    const WordOrder order = OrderFor(m_ctx.m_device.bigEndianCpu == 1);
    // In serial mode the address shown is read from the prepared image's first 4 bytes in the
    // CPU's word order; an image shorter than 4 bytes shows the load address.
    const uint32_t shownAddress =
        serial && image.bytes.size() >= 4 ? LoadWord32(order, image.bytes.data()) : image.loadAddress;
    // Serial images carry 16 bytes of framing that are not data: a 1000-byte serial image counts
    // as 984 bytes.
    const int64_t dataSize = static_cast<int64_t>(image.bytes.size()) - (serial ? kSerialHeaderBytes : 0);

    if (input.target == DownloadTarget::Ram) {
        AddMessage("RAM Application:");
        AddMessage(MessageText("   Download Address: %08Xh", shownAddress));
        AddMessage(MessageText("   CPU Entry Point: %08Xh", input.entryPoint));
        return RunRam(image, input.entryPoint);
    }
    const int64_t flashSize = FlashSizeOf(m_ctx.m_device);
    // With 512 KB of FLASH, a 600 KB image fails this check; a 300 KB image at offset 0x40000 (256
    // KB) passes it but fails the next, as 556 KB exceeds 512 KB.
    if (dataSize > flashSize) {
        AddMessage(MessageText("ERROR: Image (%dkb) exceeds FLASH size(%dkb)", static_cast<int>(dataSize / 1024),
                          static_cast<int>(flashSize / 1024)));
        return false;
    }
    // The 32-bit offset is added in 64-bit arithmetic, so a large offset cannot wrap past the
    // limit.
    if (input.flashOffset + dataSize > flashSize) {
        AddMessage("ERROR: Image exceeds FLASH limit - Offset is too large");
        return false;
    }
    return RunFlash(image, input.flashOffset);
}

bool DownloadWorkflow::RunRam(const PreparedImage& image, uint32_t entryPoint) {
    // PCI passes the load address separately; the serial path passes only the image bytes and the
    // entry point.
    if (m_ctx.m_mode != ModeSerial) return PciDownloadRam(m_ctx, *this, image.bytes, image.loadAddress, entryPoint);
    CSerialChipAccess* link = SerialAccessOf(m_ctx);
    return link && SerialDownloader(m_ctx, *link, *this, m_xmodemClock).DownloadRam(image.bytes, entryPoint);
}

bool DownloadWorkflow::RunFlash(const PreparedImage& image, uint32_t flashOffset) {
    if (m_ctx.m_mode != ModeSerial) {
        const FlashOptions options{m_resetAfterDownload, m_verifyFlash, m_flashLimits};
        if (FlashProgrammer(m_ctx, *this, m_steadyClock, options).ProgramFlash(image.bytes, flashOffset)) return true;
        // The erased-FLASH warning is shown only on Cancel; other failures return false, and
        // LoadAndRun adds its error line.
        if (m_cancelRequested) m_ctx.Ask().Message(kFlashErasedWarning, PromptIcon::Warning);
        return false;
    }
    CSerialChipAccess* link = SerialAccessOf(m_ctx);
    // Without a serial access object the FLASH download fails without calling the downloader.
    return link && SerialDownloader(m_ctx, *link, *this, m_xmodemClock).DownloadFlash(image.bytes, flashOffset);
}
