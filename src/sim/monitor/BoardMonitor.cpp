/*
 * Emulates a board's resident monitor on a serial line. Receive splits the incoming bytes into
 * terminal keystrokes, which are echoed and run as lines on carriage return, and prefixed frames,
 * which run as commands against a private SimBoard; the command's answer is shaped by
 * MonitorOptions into drops, noise, floods or split replies. Every result is a list of
 * MonitorOutput pairs of a delay in milliseconds and text. A reset frame reads a download request
 * from the mailboxes, resets the chip and may hand all input to an XModem receiver, which
 * NextAction and Act keep moving until FinishDownload reports. m_lock guards the monitor's state,
 * and the board's own lock is taken inside it for bus and chip access.
 */
#include "sim/monitor/BoardMonitor.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "access/ReferenceBoards.h"
#include "download/MonitorMailboxes.h"
#include "serial/IopFrames.h"
#include "sim/monitor/RegisterWindow.h"

namespace {

constexpr uint32_t kRamSize = SimBoard::kRamSize;
constexpr size_t kMaxFrame = 128;  // longer frames are noise and are dropped
constexpr std::string_view kPrompt = "IOP> ";
constexpr std::string_view kNoise = "#?%&*!}";
// The host takes the answers of a transfer one read at a time; a pause
// between two control bytes keeps them apart.
constexpr unsigned kControlGapMs = 50;
// The report follows the transfer's last answer once the host is listening
// to its terminal again.
constexpr unsigned kReportDelayMs = 100;

// The CPU's registers after a reset that are not 0: stack pointer R1 at
// the top of RAM, MSR, the exception vector prefix and the processor version.
struct CpuResetValue {
    size_t index;
    uint32_t value;
};
// ResetCpu applies these after zeroing every register, so each index must be below kCpuRegisters;
// R1 lands 16 bytes below the top of RAM.
constexpr std::array<CpuResetValue, 4> kCpuResetValues{{
    {1, kRamSize - 0x10},
    {32, 0x00001000},
    {43, 0xFFF80000},
    {50, 0x06200100},
}};

const ReferenceBoard& ReferenceFor(ChipType chip) {
    const auto boards = ReferenceBoards();
    return *std::find_if(boards.begin(), boards.end(), [&](const ReferenceBoard& b) { return b.chipType == chip; });
}

// "address value": the two numbers of a write command.
std::pair<uint64_t, uint64_t> AddressAndValue(std::string_view argument) {
    // Only the first blank separates the two numbers, and a missing value reads as 0: "1000"
    // parses as {ParseNumber("1000"), 0}.
    const size_t blank = argument.find(' ');
    if (blank == std::string_view::npos) return {iop::ParseNumber(argument), 0};
    return {iop::ParseNumber(argument.substr(0, blank)), iop::ParseNumber(argument.substr(blank + 1))};
}

// Lines of chatter, as a busy monitor prints between replies.
std::string FloodText(size_t bytes) {
    // The line is 34 characters; asking for 40 bytes appends it twice and cuts the text back to
    // 40, ending in a partial line, while 0 bytes gives an empty string.
    constexpr std::string_view kLine = "IOP: task tick 0123456789 abcdef\r\n";
    std::string text;
    while (text.size() < bytes) text += kLine;
    text.resize(bytes);
    return text;
}

// The width is in bytes: width 2 gives 0xFFFF. From 8 up the full 64 bits are returned directly,
// because shifting a 64-bit one by 64 is undefined.
uint64_t AllOnes(int width) { return width >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * width)) - 1; }

std::string Hex8(uint32_t value) {
    char text[12];
    // Eight uppercase digits and an 'h': 0x1F00 becomes "00001F00h", which fits the 12-byte buffer
    // with its terminator.
    std::snprintf(text, sizeof text, "%08Xh", value);
    return text;
}

// The emulated board sits at bus 0, where no simulated PCI board does, so
// that the two keep their state apart.
SimBoardSpec EmulatedBoardSpec(ChipType chip, const MonitorOptions& options) {
    SimBoardSpec spec = SimBoardSpec::Reference(chip, 0, 1);
    // The state folder and report come from the monitor options, so the emulated board's EEPROM
    // persistence follows them.
    spec.stateDir = options.stateDir;
    spec.stateReport = options.stateReport;
    return spec;
}

}  // namespace

// The constructor dereferences this layout, so a BoardMonitor may only be built for a chip for
// which this returns true.
bool HasResidentMonitor(ChipType chip) { return RegisterWindowLayoutFor(chip) != nullptr; }

BoardMonitor::BoardMonitor(ChipType chip, MonitorOptions options)
    : m_chip(chip),
      m_options(options),
      m_board(std::make_unique<SimBoard>(EmulatedBoardSpec(chip, options), 0)),
      m_cpu(kCpuRegisters, 0) {
    const RegisterWindowLayout* layout = RegisterWindowLayoutFor(chip);
    SimLocalBus& bus = m_board->LocalBus();
    // The register window shows the board's own chip at kRegisterBase, and a plain RAM block
    // serves as the EEPROM buffer that the EEPROM commands copy through.
    bus.Attach(kRegisterBase, layout->bytes, std::make_shared<SimRegisterWindow>(m_board->Chip(), *layout));
    bus.Attach(kEepromBuffer, kEepromBufferSize, std::make_shared<SimRam>(kEepromBufferSize));
    ResetCpu();
}

void BoardMonitor::ResetCpu() {
    std::fill(m_cpu.begin(), m_cpu.end(), 0);
    for (const auto& reset : kCpuResetValues) m_cpu[reset.index] = reset.value;
}

// The banner is sent without delay, before any input has been seen.
std::vector<MonitorOutput> BoardMonitor::Start() { return {{0, Banner()}}; }

std::string BoardMonitor::Banner() const {
    return "\r\nIOP resident monitor - " + std::string(ChipLabel(m_chip)) + " board (emulated)\r\nProtocol version " +
           VersionText(m_options.versionWord) + "\r\n\r\n" + std::string(kPrompt);
}

std::string BoardMonitor::IdentityText() const {
    const ReferenceBoard& reference = ReferenceFor(m_chip);
    // A type code in the options overrides the chip's own.
    const uint16_t typeCode = m_options.typeCode.value_or(ChipInfoFor(m_chip)->typeCode);
    // The position of each field is the layout of the identify reply; the literal "0" entries are
    // fixed fields.
    const std::array<std::string, 15> fields{
        iop::FormatHex(m_options.versionWord),
        iop::FormatHex(kRegisterBase),
        "0",
        iop::FormatHex(typeCode),
        iop::FormatHex(m_options.capabilities),
        std::string(EepromNameFor(static_cast<uint8_t>(reference.eepromType))),
        std::string(FlashNameFor(static_cast<uint8_t>(reference.flashType))),
        iop::FormatHex(reference.flashBase),
        iop::FormatHex(kRamSize),
        iop::FormatHex(kEepromBuffer),
        "0",
        iop::FormatHex(kEepromBufferSize),
        iop::FormatHex(kFlashDownloadWord),
        "0",
        "0",
    };
    std::string text;
    // A blank is placed only between fields, never before the first.
    for (const std::string& field : fields) text += (text.empty() ? "" : " ") + field;
    return text;
}

uint32_t BoardMonitor::FlashBase() const { return ReferenceFor(m_chip).flashBase; }

std::string BoardMonitor::LastDownloadReport() const {
    std::lock_guard lock(m_lock);
    return m_lastDownload;
}

std::vector<std::string> BoardMonitor::Frames() const {
    std::lock_guard lock(m_lock);
    return {m_frames.begin(), m_frames.end()};
}

uint32_t BoardMonitor::CpuRegister(size_t index) const {
    std::lock_guard lock(m_lock);
    return m_cpu.at(index);
}

std::vector<MonitorOutput> BoardMonitor::Receive(std::string_view bytes) {
    std::lock_guard lock(m_lock);
    std::vector<MonitorOutput> out;
    // m_receiver is checked for each byte, so bytes that follow a finished download in the same
    // call go back to terminal and frame parsing.
    for (char c : bytes) {
        if (m_receiver)
            ReceiveDownloadByte(c, out);
        else
            ReceiveByte(c, out);
    }
    return out;
}

void BoardMonitor::ReceiveByte(char c, std::vector<MonitorOutput>& out) {
    // Inside a frame every byte up to the carriage return is kept, even past kMaxFrame; only when
    // the frame ends is it dropped if it is empty or too long.
    if (m_frame) {
        if (c != iop::kCr) {
            m_frame->push_back(c);
            return;
        }
        const std::string frame = std::move(*m_frame);
        m_frame.reset();
        if (!frame.empty() && frame.size() <= kMaxFrame) RunFrame(frame, out);
        return;
    }
    // The first prefix byte is held until the next byte decides. If the second prefix byte does
    // not follow, the held byte is replayed to the terminal and the current byte is processed
    // normally, so it may start a new prefix itself.
    if (m_sawTilde) {
        m_sawTilde = false;
        if (c == iop::kFramePrefix[1]) {
            m_frame.emplace();
            return;
        }
        TerminalByte(iop::kFramePrefix[0], out);
    }
    if (c == iop::kFramePrefix[0]) {
        m_sawTilde = true;
        return;
    }
    TerminalByte(c, out);
}

// --- the terminal side ---------------------------------------------------------

void BoardMonitor::TerminalByte(char c, std::vector<MonitorOutput>& out) {
    std::string echo;
    // The command's output is appended after the echoed line break, then the prompt follows.
    if (c == '\r') {
        echo = "\r\n";
        RunTerminalLine(echo);
        echo += kPrompt;
    } else if (c == '\b' || c == 0x7F) {
        if (!m_line.empty()) {
            m_line.pop_back();
            echo = "\b \b";
        }
    } else if (c >= ' ' && c < 0x7F) {
        m_line += c;
        echo = std::string(1, c);
    }
    if (!echo.empty()) out.push_back({0, echo});
}

void BoardMonitor::RunTerminalLine(std::string& text) {
    // The line is taken and cleared before it runs, so every carriage return starts fresh, and an
    // empty line produces only a new prompt.
    const std::string line = std::exchange(m_line, {});
    if (line.empty()) return;
    if (line == "help")
        text += "Commands: help, ver\r\n";
    else if (line == "ver")
        text += "Protocol version " + VersionText(m_options.versionWord) + "\r\n";
    else
        text += "Unknown command: " + line + "\r\n";
}

// --- frames ----------------------------------------------------------------------

void BoardMonitor::RunFrame(std::string_view frame, std::vector<MonitorOutput>& out) {
    // Frames are logged before they run, so unknown commands appear too; the log keeps the newest
    // kFrameLog entries.
    m_frames.emplace_back(frame);
    if (m_frames.size() > kFrameLog) m_frames.pop_front();
    const auto reply = Execute(frame.front(), frame.substr(1), out);
    if (reply) Reply(*reply, out);
}

void BoardMonitor::Reply(const std::string& text, std::vector<MonitorOutput>& out) {
    // Every reply is counted, dropped ones included: with dropEvery 3 the 3rd, 6th and 9th replies
    // vanish. Commands without a reply do not count.
    ++m_replies;
    if (m_options.dropEvery != 0 && m_replies % m_options.dropEvery == 0) return;
    if (m_options.garbageReplies) {
        out.push_back({m_options.replyDelayMs, std::string(kNoise)});
        return;
    }
    // The flood goes out at once, so the reply's delay runs after it.
    if (m_options.floodBytes != 0) out.push_back({0, FloodText(m_options.floodBytes)});
    const std::string frame = iop::BuildReply(m_options.replyText.value_or(text));
    if (m_options.splitReplyMs == 0) {
        out.push_back({m_options.replyDelayMs, frame});
        return;
    }
    // The first byte of the framed reply arrives after replyDelayMs and the rest after a further
    // splitReplyMs.
    out.push_back({m_options.replyDelayMs, frame.substr(0, 1)});
    out.push_back({m_options.splitReplyMs, frame.substr(1)});
}

std::optional<std::string> BoardMonitor::Execute(char command, std::string_view argument,
                                                 std::vector<MonitorOutput>& out) {
    // Commands that carry an access width are memory accesses; writes send no reply.
    if (iop::WidthOfCommand(command) != 0) {
        if (!iop::IsWriteCommand(command)) return ReadMemory(command, argument);
        WriteMemory(command, argument);
        return std::nullopt;
    }
    switch (command) {
        case iop::kIdentify:
            return IdentityText();
        case iop::kEepromRead:
            return MoveEeprom(true, argument);
        case iop::kEepromWrite:
            return MoveEeprom(false, argument);
        case iop::kCpuRead:
        case iop::kCpuWrite:
            return CpuRegisterCommand(command, argument);
        case iop::kReset:
            Reset(out);
            return std::nullopt;
        // An unknown command gets no reply at all, not a failure reply.
        default:
            return std::nullopt;  // not a command of this monitor
    }
}

// --- memory on the local bus -------------------------------------------------------
// The bus is 32 bits wide: an address with a high half reaches nothing, and
// a read that reaches nothing returns all ones, as a floating bus does.

std::string BoardMonitor::ReadMemory(char command, std::string_view argument) {
    // An 8-byte read is two 4-byte reads, low word first, and both must succeed or the result
    // stays all ones. Words 0x11223344 at A and 0x55667788 at A+4 give 0x5566778811223344.
    const int width = iop::WidthOfCommand(command);
    const uint64_t address = iop::ParseNumber(argument);
    uint64_t value = AllOnes(width);
    if (address >> 32 == 0) {
        const auto low = static_cast<uint32_t>(address);
        auto lock = m_board->Lock();
        SimLocalBus& bus = m_board->LocalBus();
        uint32_t first = 0, second = 0;
        if (width < 8 && bus.Read(low, width, first)) value = first;
        if (width == 8 && bus.Read(low, 4, first) && bus.Read(low + 4, 4, second))
            value = first | uint64_t{second} << 32;
    }
    return iop::FormatHex(value);
}

void BoardMonitor::WriteMemory(char command, std::string_view argument) {
    const int width = iop::WidthOfCommand(command);
    const auto [address, value] = AddressAndValue(argument);
    // A write above 32 bits is ignored silently. The value is masked to the width, and an 8-byte
    // write stores its low half first. Bus write results are not checked.
    if (address >> 32 != 0) return;
    const auto low = static_cast<uint32_t>(address);
    auto lock = m_board->Lock();
    SimLocalBus& bus = m_board->LocalBus();
    if (width < 8) {
        bus.Write(low, width, static_cast<uint32_t>(value & AllOnes(width)));
    } else {
        bus.Write(low, 4, static_cast<uint32_t>(value));
        bus.Write(low + 4, 4, static_cast<uint32_t>(value >> 32));
    }
}

// --- serial EEPROM through the buffer ------------------------------------------------
// Unit k of the buffer holds EEPROM words 2k (high half) and 2k + 1.

std::string BoardMonitor::MoveEeprom(bool toBuffer, std::string_view argument) {
    const std::string failure(iop::kFailureReply);
    // The count is in bytes and must be a nonzero multiple of 4, no more than the image's bytes
    // (twice its word count) and no more than the buffer. A 64-word EEPROM accepts up to 128
    // bytes; a count of 4 moves one unit, words 0 and 1.
    const uint64_t count = iop::ParseNumber(argument);
    auto lock = m_board->Lock();
    SimChip& chip = m_board->Chip();
    const bool usable = !m_options.failEeprom && (m_options.capabilities & BoardIdentity::kCapsEeprom) &&
                        chip.EepromPresent() && count != 0 && count % 4 == 0 &&
                        count <= chip.Eeprom().size() * 2 && count <= kEepromBufferSize;
    if (!usable) return failure;
    SimLocalBus& bus = m_board->LocalBus();
    const auto units = static_cast<uint32_t>(count / 4);
    if (toBuffer) {
        for (uint32_t k = 0; k < units; ++k)
            bus.Write(kEepromBuffer + 4 * k, 4, uint32_t{chip.Eeprom()[2 * k]} << 16 | chip.Eeprom()[2 * k + 1]);
        return iop::FormatHex(count);
    }
    // A write shorter than the image keeps the words beyond it.
    std::vector<uint16_t> words = chip.Eeprom();
    for (uint32_t k = 0; k < units; ++k) {
        uint32_t unit = 0;
        bus.Read(kEepromBuffer + 4 * k, 4, unit);
        words[2 * k] = static_cast<uint16_t>(unit >> 16);
        words[2 * k + 1] = static_cast<uint16_t>(unit);
    }
    // If the chip refuses the new image, the reply is a failure and the echoed count is not sent.
    if (!chip.WriteEeprom(words)) return failure;
    return iop::FormatHex(count);
}

// --- Q620 CPU registers --------------------------------------------------------------

std::optional<std::string> BoardMonitor::CpuRegisterCommand(char command, std::string_view argument) {
    // Both commands parse an index and a value; a read ignores the value. Only the Q620 has these
    // registers; an invalid write is dropped silently, while an invalid read gets the failure
    // reply.
    const auto [index, value] = AddressAndValue(argument);
    const bool valid = m_chip == ChipQ620 && index < kCpuRegisters;
    if (command == iop::kCpuWrite) {
        if (valid) m_cpu[index] = static_cast<uint32_t>(value);
        return std::nullopt;
    }
    return valid ? iop::FormatHex(m_cpu[index]) : std::string(iop::kFailureReply);
}

// --- reset -----------------------------------------------------------------------------

void BoardMonitor::Reset(std::vector<MonitorOutput>& out) {
    std::optional<DownloadRequest> request;
    {
        auto lock = m_board->Lock();
        // What the host asked for before the reset, which clears the mailboxes.
        const SimChip& chip = m_board->Chip();
        const auto mailbox = [&](uint32_t n) { return chip.Register(*chip.MailboxOffset(n)); };
        // The mailboxes must be read before SoftwareReset clears them; the configuration is then
        // reloaded from the EEPROM after the reset.
        request = DownloadRequestFrom(mailbox(monitor_mailbox::kSerialRequest), mailbox(monitor_mailbox::kSerialArgument),
                                      mailbox(monitor_mailbox::kSerialLength));
        m_board->Chip().SoftwareReset();
        m_board->Chip().ReloadFromEeprom();
    }
    // With the board lock released, the CPU registers, the terminal line and any running transfer
    // start over before the banner and the optional download announcement.
    ResetCpu();
    m_line.clear();
    m_receiver.reset();
    out.push_back({0, Banner()});
    if (request) StartDownload(*request, out);
}

// --- download by XModem ------------------------------------------------------------------

void BoardMonitor::StartDownload(const DownloadRequest& request, std::vector<MonitorOutput>& out) {
    // The request is kept for FinishDownload, and the receiver gets the XModem options, its start
    // interval, its stall limit and the current time.
    m_download = request;
    const bool ram = request.target == DownloadRequest::Target::Ram;
    out.push_back({0, std::string("\r\nWaiting for XModem download to ") + (ram ? "RAM" : "FLASH") + "...\r\n"});
    m_receiver.emplace(m_options.xmodem, std::chrono::milliseconds(m_options.xmodemStartIntervalMs),
                       std::chrono::milliseconds(m_options.xmodemStallMs), Clock::now());
}

// This is when Act should next be called, for example to resend a start byte, or null when no
// transfer is running.
std::optional<BoardMonitor::Clock::time_point> BoardMonitor::NextAction() const {
    std::lock_guard lock(m_lock);
    if (!m_receiver) return std::nullopt;
    return m_receiver->NextAction();
}

std::vector<MonitorOutput> BoardMonitor::Act() {
    std::lock_guard lock(m_lock);
    std::vector<MonitorOutput> out;
    if (!m_receiver) return out;
    // Act can finish the transfer too, as when the receiver gives up waiting.
    const std::string answer = m_receiver->Act(Clock::now());
    if (!answer.empty()) out.push_back({0, answer});
    if (m_receiver->Finished()) FinishDownload(out);
    return out;
}

void BoardMonitor::ReceiveDownloadByte(char c, std::vector<MonitorOutput>& out) {
    const std::string answer = m_receiver->Receive(c, Clock::now());
    // With canTogether the whole answer is sent as one output; otherwise each byte goes alone, 50
    // ms after the one before it, so a two-byte answer becomes {0, b0} and {50, b1}. An empty
    // answer adds nothing.
    if (m_options.xmodem.canTogether && !answer.empty()) {
        out.push_back({0, answer});
    } else {
        for (size_t i = 0; i < answer.size(); ++i) out.push_back({i == 0 ? 0 : kControlGapMs, answer.substr(i, 1)});
    }
    if (m_receiver->Finished()) FinishDownload(out);
}

void BoardMonitor::FinishDownload(std::vector<MonitorOutput>& out) {
    // The receiver is moved out before it is reset so that its data stays readable while the
    // report is built.
    const XmodemReceiver receiver = std::move(*m_receiver);
    m_receiver.reset();
    const DownloadRequest request = *m_download;
    std::string report;
    // Every state other than Cancelled and TimedOut counts as a completed transfer.
    switch (receiver.Current()) {
        case XmodemReceiver::State::Cancelled: report = "Download cancelled"; break;
        case XmodemReceiver::State::TimedOut: report = "Download timed out"; break;
        default: {
            auto lock = m_board->Lock();
            SimLocalBus& bus = m_board->LocalBus();
            // The received data is unpacked onto the local bus within kRamSize; if it cannot be
            // unpacked, the download fails whatever its target.
            const auto image = UnpackImage(receiver.Data(), bus, kRamSize);
            if (!image) {
                report = "Download failed: not a compressed binary image";
            } else if (request.target == DownloadRequest::Target::Ram) {
                report = "Loaded " + std::to_string(image->bytes) + " bytes into RAM at " + Hex8(image->lowest) +
                         "-" + Hex8(image->highest) + ", started at " + Hex8(request.argument);
            } else if (request.argument >= kFlashSize || request.length > kFlashSize - request.argument) {
                report = "FLASH download failed: image exceeds the FLASH";
            } else if (SimFlashService* flash = m_board->FlashService();
                       !flash ||
                       !flash->Program(lock, kFlashDownloadWord, request.argument, request.length, flash->Part())) {
                report = "FLASH download failed: the FLASH did not take the image";
            } else {
                report = "Programmed " + std::to_string(request.length) + " bytes into FLASH at offset " +
                         Hex8(request.argument);
            }
        }
    }
    // The report is kept for LastDownloadReport and reaches the terminal kReportDelayMs later,
    // followed by a fresh prompt.
    m_lastDownload = report;
    out.push_back({kReportDelayMs, "\r\n" + report + "\r\n" + std::string(kPrompt)});
}
