#pragma once
// The board's resident monitor program, emulated on a simulated board: the
// peer of the IOP serial protocol. It takes the bytes the host sends and
// answers framed commands (identity, memory at every width on the local
// bus, serial EEPROM through its buffer, Q620 CPU registers, reset) with
// framed replies; everything outside frames is a small terminal with echo,
// a banner and a prompt, like a real monitor's.
//
// The local bus holds 1 MB of RAM at 0, the chip's register window at
// kRegisterBase and the EEPROM buffer at kEepromBuffer. Fault options make
// the monitor drop, delay, split or garble replies for tests.
//
// Thread-safe: one thread feeds bytes, others may inspect the board.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "serial/BoardIdentity.h"
#include "sim/SimBoard.h"
#include "sim/monitor/ImageUnpacker.h"
#include "sim/monitor/XmodemReceiver.h"

struct MonitorOptions {
    uint32_t versionWord = 0x03000000;   // version 3.00, 32-bit addressing and data
    std::optional<uint16_t> typeCode;    // reported instead of the chip's own
    uint16_t capabilities = BoardIdentity::kCapsEeprom | BoardIdentity::kCapsSerialFlash;
    unsigned dropEvery = 0;              // every Nth reply is not sent (0: none)
    unsigned replyDelayMs = 0;           // pause before each reply
    unsigned splitReplyMs = 0;           // send SOH, pause this long, then the rest
    bool garbageReplies = false;         // line noise instead of each reply
    unsigned floodBytes = 0;             // terminal text sent before each reply
    std::optional<std::string> replyText;  // the text of every reply, whatever was asked
    bool failEeprom = false;             // answer "@" to "k" and "K"
    unsigned xmodemStartIntervalMs = 1000;  // between the NAKs that ask for a download
    unsigned xmodemStallMs = 10000;         // a started download without blocks is given up
    XmodemFaults xmodem;
    std::string stateDir;                // keeps the board's EEPROM and FLASH here between runs; empty: nothing kept
    SimStateReport stateReport;          // notes about the state folder; none: to the standard error
};

// The chips whose boards carry a resident monitor: 6271, 6273 and Q620.
bool HasResidentMonitor(ChipType chip);

// A piece of what the monitor sends, to be written after a pause.
struct MonitorOutput {
    unsigned delayMs = 0;
    std::string bytes;
};

class BoardMonitor {
public:
    static constexpr uint32_t kRegisterBase = 0x40000000;
    static constexpr uint32_t kEepromBuffer = 0x40010000;
    static constexpr uint32_t kEepromBufferSize = 0x200;
    static constexpr uint32_t kFlashDownloadWord = 0x00080000;  // where the monitor stages FLASH images
    static constexpr size_t kCpuRegisters = 70;
    static constexpr size_t kFrameLog = 4096;
    static constexpr uint32_t kFlashSize = 0x80000;  // the reference boards' FLASH parts
    using Clock = std::chrono::steady_clock;

    // chip: 6271, 6273 or Q620.
    explicit BoardMonitor(ChipType chip, MonitorOptions options = {});
    BoardMonitor(const BoardMonitor&) = delete;
    BoardMonitor& operator=(const BoardMonitor&) = delete;

    // What the monitor prints when it starts: banner and prompt.
    std::vector<MonitorOutput> Start();
    // Bytes from the host; what the monitor sends in answer.
    std::vector<MonitorOutput> Receive(std::string_view bytes);
    // When the monitor wants to act without input (a download that waits
    // for its start or has stalled), and that action.
    std::optional<Clock::time_point> NextAction() const;
    std::vector<MonitorOutput> Act();

    // The board behind the monitor; lock it (SimBoard::Lock) to look inside.
    SimBoard& Board() { return *m_board; }
    // The frames received, oldest first (the latest kFrameLog of them):
    // command character and argument text.
    std::vector<std::string> Frames() const;
    uint32_t CpuRegister(size_t index) const;
    // The identity reply's text (without SOH and CR).
    std::string IdentityText() const;
    // Where the FLASH lies on the local bus.
    uint32_t FlashBase() const;
    // What the last download did, as the monitor printed it; empty before.
    std::string LastDownloadReport() const;

private:
    void ReceiveByte(char c, std::vector<MonitorOutput>& out);
    void TerminalByte(char c, std::vector<MonitorOutput>& out);
    void RunTerminalLine(std::string& text);
    void RunFrame(std::string_view frame, std::vector<MonitorOutput>& out);
    // The reply text of a command, or nothing for commands without reply.
    std::optional<std::string> Execute(char command, std::string_view argument, std::vector<MonitorOutput>& out);
    std::string ReadMemory(char command, std::string_view argument);
    void WriteMemory(char command, std::string_view argument);
    std::string MoveEeprom(bool toBuffer, std::string_view argument);
    std::optional<std::string> CpuRegisterCommand(char command, std::string_view argument);
    void Reset(std::vector<MonitorOutput>& out);
    void StartDownload(const DownloadRequest& request, std::vector<MonitorOutput>& out);
    void ReceiveDownloadByte(char c, std::vector<MonitorOutput>& out);
    void FinishDownload(std::vector<MonitorOutput>& out);
    void ResetCpu();
    void Reply(const std::string& text, std::vector<MonitorOutput>& out);
    std::string Banner() const;

    const ChipType m_chip;
    const MonitorOptions m_options;
    std::unique_ptr<SimBoard> m_board;

    mutable std::mutex m_lock;  // the state below
    std::vector<uint32_t> m_cpu;
    std::deque<std::string> m_frames;
    unsigned m_replies = 0;
    bool m_sawTilde = false;
    std::optional<std::string> m_frame;  // set while inside a frame
    std::string m_line;                  // terminal line being typed
    std::optional<DownloadRequest> m_download;
    std::optional<XmodemReceiver> m_receiver;  // set while a download runs
    std::string m_lastDownload;
};
