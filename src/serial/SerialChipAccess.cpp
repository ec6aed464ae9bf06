/*
 * Carries every access-interface operation to the board's monitor program as IOP link commands.
 * The port's reader hands incoming bytes to the router, and the link writes through the port and
 * takes its replies from the router. Each operation reaches the link through Exchange, which first
 * refreshes the echo setting and reports a lost link. Connect has to succeed first: it fills
 * m_identity, whose type code picks the chip map that register and configuration offsets go
 * through. Port names, the device override and the last opened device are touched only under
 * m_namesLock.
 */
#include "serial/SerialChipAccess.h"

#include <cstdio>
#include <vector>

#include "serial/IopFrames.h"

namespace {

constexpr unsigned kEepromReadDelayMs = 500;
constexpr unsigned kEepromWriteDelayMs = 1000;
constexpr uint32_t kHighestPlainVersion = 0x30000;  // 3.0.0, in the version word's bits 31-8

// Shown when the identify command gets no reply or no version word; NamingThePort appends the
// port.
constexpr const char* kNotResponding =
    "ERROR: Unable to establish connection - IOP is not responding.\n\n"
    "Please verify the following and try again:\n\n"
    "   - IOP FLASH is version 3.0 or above\n"
    "   - IOP is not busy and is functioning correctly\n"
    "   - Serial port configuration is correct\n"
    "   - Serial cable is connected correctly\n"
    "   - Serial cable is the correct type (RS-232)\n"
    "   - Clock frequency field (in EEPROM) matches the board frequency (Q620 only)\n";

std::string Printf(const char* format, auto... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::string VersionQuestion(uint32_t versionWord) {
    return "WARNING:  This version of Tarvik is compatible with serial\n"
           "protocol version 3.00.  The connected IOP is is reporting\n"
           "version " +
           VersionText(versionWord) +
           " and continuing may cause erratic behavior.\n\n"
           "Are you sure you want to continue?";
}

std::string WideCapabilityQuestion(uint32_t versionWord) {
    std::string text =
        "WARNING:  This version of Tarvik has not been tested with\n"
        "64-bit capable devices and may not work correctly. The connected\n"
        "IOP is is reporting the following:\n\n";
    text += versionWord & BoardIdentity::k64BitAddressing ? "\t- 64-bit addressing capability\n"
                                                          : "\t- 32-bit addressing capability\n";
    text += versionWord & BoardIdentity::k64BitData ? "\t- 64-bit data capability\n" : "\t- 32-bit data capability\n";
    text += "\nAre you sure you want to continue?";
    return text;
}

}  // namespace

// The header declares m_router before m_port and m_port before m_link, so the router exists before
// the port's receiver can deliver to it, and the link is built on a finished port and router.
CSerialChipAccess::CSerialChipAccess(DeviceContext& ctx)
    : m_ctx(ctx),
      m_port([this](std::string_view bytes) { m_router.Deliver(bytes); }),
      m_link(m_port, m_router, ctx.Wait()),
      m_names(std::make_unique<DefaultPortNames>()) {}

// Stops the port's reader thread before any member it reaches is destroyed.
CSerialChipAccess::~CSerialChipAccess() { ClosePort(); }

// --- port and port names -----------------------------------------------------

void CSerialChipAccess::SetPortNames(std::unique_ptr<PortNameSettings> names) {
    std::lock_guard lock(m_namesLock);
    // A null argument brings back the defaults, so m_names is never null, which DevicePathFor
    // relies on.
    m_names = names ? std::move(names) : std::make_unique<DefaultPortNames>();
}

void CSerialChipAccess::SetDeviceOverride(std::string devicePath) {
    std::lock_guard lock(m_namesLock);
    m_deviceOverride = std::move(devicePath);
}

void CSerialChipAccess::UseLocalBoard(std::unique_ptr<LocalBoard> board) {
    // The old port is closed before the device changes; the board's device becomes the override, a
    // null board clears it, and the board is owned here from then on.
    ClosePort();
    std::lock_guard lock(m_namesLock);
    m_deviceOverride = board ? board->DevicePath() : std::string();
    m_localBoard = std::move(board);
}

std::string CSerialChipAccess::DevicePathFor(uint32_t comNumber) const {
    std::lock_guard lock(m_namesLock);
    return m_deviceOverride.empty() ? m_names->DevicePath(comNumber) : m_deviceOverride;
}

std::string CSerialChipAccess::DeviceOverride() const {
    std::lock_guard lock(m_namesLock);
    return m_deviceOverride;
}

bool CSerialChipAccess::OpenPort(const SerialSettings& settings, std::string& error) {
    const LineSettings line = TranslateSettings(settings);
    const std::string device = DevicePathFor(line.comNumber);
    // On success the link learns the line is open, the device is kept for the lost-link message,
    // and that message may be shown once more.
    if (m_port.Open(device, line, error)) {
        m_link.LineOpened();
        std::lock_guard lock(m_namesLock);
        m_openDevice = device;
        m_lossReported = false;
        return true;
    }
    error = device + ": " + error;
    return false;
}

void CSerialChipAccess::ClosePort() { m_port.Close(); }

IopLink& CSerialChipAccess::Exchange() {
    // Every link use passes here, so the echo setting follows the context at each call and a
    // hang-up is reported before the operation runs.
    m_router.SetShowProtocolMsgs(m_ctx.m_showProtocolMsgs);
    ReportLostLink();
    return m_link;
}

void CSerialChipAccess::ReportLostLink() {
    // exchange(true) lets only the first caller after a hang-up report it; OpenPort clears the
    // flag again.
    if (!IsLost() || m_lossReported.exchange(true)) return;
    std::string device;
    {
        std::lock_guard lock(m_namesLock);
        device = m_openDevice;
    }
    m_ctx.Ask().Message("ERROR: The link to the board on " + device +
                        " is lost.\n\nCheck the board and its cable, then connect again.");
}

// --- connect handshake ---------------------------------------------------------

std::string CSerialChipAccess::NamingThePort(const std::string& text) const {
    const uint32_t com = TranslateSettings(m_ctx.m_serial).comNumber;
    // Text already ending in a newline gets one more, other text two, so a blank line always comes
    // before, for example, "Serial port: COM 1 (/dev/ttyS0)".
    return text + (text.ends_with('\n') ? "\n" : "\n\n") + "Serial port: " + PortText(com, DevicePathFor(com));
}

int CSerialChipAccess::Connect() {
    const SerialSettings& settings = m_ctx.m_serial;
    Prompter& ask = m_ctx.Ask();
    // Settings are checked before the port is opened; each failing step reports through the
    // prompter and ends the connect with kAccessFailure.
    if (settings.baudRate == 0) {
        ask.Message(NamingThePort("ERROR: Invalid baud rate."));
        return kAccessFailure;
    }
    if (settings.port == 0) {
        ask.Message("ERROR: Invalid COM port (COM0).");
        return kAccessFailure;
    }
    std::string error;
    if (!OpenPort(settings, error)) {
        ask.Message(Printf("ERROR: Unable to open communications port (COM%u).", settings.port) + "\n\n" + error);
        return kAccessFailure;
    }
    const auto reply = Exchange().Transact(iop::kIdentify, "");
    // No reply and a reply that ParseVersionWord rejects are both treated as a board that is not
    // responding.
    const auto version = reply ? ParseVersionWord(*reply) : std::nullopt;
    if (!version) {
        ask.Message(NamingThePort(kNotResponding));
        return kAccessFailure;
    }
    m_identity.versionWord = *version;
    if (!AcceptVersion()) return kAccessFailure;
    // The other identity fields, the type code among them, are parsed only for an accepted
    // version; IdentifyBoard chooses its chip map from that type code.
    ParseIdentityFields(*reply, m_identity);
    if (!IdentifyBoard()) {
        ClosePort();
        return kAccessFailure;
    }
    return kAccessSuccess;
}

bool CSerialChipAccess::AcceptVersion() {
    const uint32_t version = m_identity.versionWord;
    Prompter& ask = m_ctx.Ask();
    // Bits 31-8 are compared: a word of 0x03000000 gives 0x30000 and passes silently, while
    // 0x03010000 gives 0x30100 and needs a Yes.
    if ((version >> 8) > kHighestPlainVersion &&
        ask.Ask(VersionQuestion(version), PromptButtons::YesNo, PromptIcon::Error) != PromptAnswer::Yes)
        return false;
    const bool wide = version & (BoardIdentity::k64BitAddressing | BoardIdentity::k64BitData);
    return !wide ||
           ask.Ask(WideCapabilityQuestion(version), PromptButtons::YesNo, PromptIcon::Error) == PromptAnswer::Yes;
}

bool CSerialChipAccess::IdentifyBoard() {
    const SerialChipMap* map = Map();
    if (!map) {
        m_ctx.Ask().Message(NamingThePort("ERROR: Unable to determine QIV Chip type."));
        return false;
    }
    uint32_t identification = 0;
    // The identification address comes from the map: 0x000 on the 6271 and 6273, 0x300 on the
    // Q620.
    if (!ReadRegisters(map->identificationAddress, 1, &identification)) {
        m_ctx.Ask().Message(NamingThePort("ERROR: Unable to read the QIV Chip identification register."));
        return false;
    }
    // The record is replaced only now, so a refused board leaves the
    // current device as it was.
    DeviceRecord device;
    device.chipType = map->chip;
    // The word splits in halves: 0x12345678 gives device ID 0x1234 and vendor ID 0x5678.
    device.deviceId = identification >> 16;
    device.vendorId = identification & 0xFFFF;
    device.eepromType = m_identity.eepromCode;
    device.flashType = m_identity.flashCode;
    device.flashBase = m_identity.flashBaseReported;
    device.hasLocalCpu = 1;
    device.ramImageFormat = ImageNone;
    device.romImageFormat = ImageBinary;
    m_ctx.m_device = device;
    return true;
}

// --- registers and memory --------------------------------------------------------

bool CSerialChipAccess::ReadRegisters(uint32_t address, uint32_t count, uint32_t* buffer) {
    // Addresses are offsets from the register base the board reported; its high half goes
    // separately, and units are 4 bytes wide.
    return Exchange().ReadUnits(m_identity.regBaseLow + address, m_identity.regBaseHigh, count, buffer, 4);
}

bool CSerialChipAccess::WriteRegister(uint32_t address, uint32_t value) {
    return Exchange().WriteUnit(m_identity.regBaseLow + address, m_identity.regBaseHigh, 4, value);
}

// The hold-in-reset flag is not used; the reset command goes out with no arguments.
int CSerialChipAccess::ResetIop(QivHandle, int) { return Exchange().SendCommand(iop::kReset, ""); }

int CSerialChipAccess::RegisterRead(QivHandle, uint32_t offset, uint32_t& value) {
    const SerialChipMap* map = Map();
    // No chip map means failure without touching the link; the bool result becomes 1 or 0.
    return map && ReadRegisters(RegisterAddress(*map, offset), 1, &value);
}

int CSerialChipAccess::RegisterWrite(QivHandle, uint32_t offset, uint32_t value) {
    const SerialChipMap* map = Map();
    return map && WriteRegister(RegisterAddress(*map, offset), value);
}

int CSerialChipAccess::RegisterReadAll(QivHandle, uint32_t offset, uint32_t byteCount, uint32_t* buffer) {
    const SerialChipMap* map = Map();
    // byteCount is cut to whole 32-bit units: 10 bytes read 2 registers.
    return map && ReadRegisters(RegisterAddress(*map, offset), byteCount / 4, buffer);
}

int CSerialChipAccess::PciConfigRead(uint32_t, uint32_t, uint32_t offset, uint32_t& value) {
    const SerialChipMap* map = Map();
    // Bus and slot are ignored; the map moves the offset, so 0x44 becomes 0x184 on a 6273 and 0x04
    // becomes 0x304 on a Q620.
    return map && ReadRegisters(ConfigAddress(*map, offset), 1, &value);
}

int CSerialChipAccess::PciConfigWrite(uint32_t, uint32_t, uint32_t offset, const uint32_t* value) {
    const SerialChipMap* map = Map();
    return map && value && WriteRegister(ConfigAddress(*map, offset), *value);
}

int CSerialChipAccess::PciConfigReadAll(uint32_t, uint32_t, uint32_t* buffer) {
    const SerialChipMap* map = Map();
    if (!map) return kAccessFailure;
    // Each block lands at its bufferIndex, so the buffer needs 16 units for a 6271, 21 for a 6273
    // and 24 for a Q620; a failing block ends the read with earlier blocks already filled.
    for (const auto& block : map->configBlocks)
        if (!ReadRegisters(block.address, block.count, buffer + block.bufferIndex)) return kAccessFailure;
    return kAccessSuccess;
}

int CSerialChipAccess::MemoryRead(QivHandle, uint32_t address, uint32_t& value, int width) {
    // Memory addresses are sent as given with a zero high half; value is left untouched when no
    // unit comes back.
    const auto unit = Exchange().ReadUnit(address, 0, width);
    if (unit) value = *unit;
    return unit.has_value();
}

int CSerialChipAccess::MemoryWrite(QivHandle, uint32_t address, uint32_t value, int width) {
    return Exchange().WriteUnit(address, 0, width, value);
}

int CSerialChipAccess::MemoryReadBlock(QivHandle, uint32_t address, uint32_t unitCount, void* buffer, int width) {
    return Exchange().ReadUnits(address, 0, unitCount, buffer, width);
}

// --- serial EEPROM ---------------------------------------------------------------
// The board's EEPROM buffer holds the image as 32-bit units, each the pair
// of 16-bit words (2k, 2k + 1) with word 2k in the high half; the caller's
// buffer holds each unit least significant half first.

int CSerialChipAccess::EepromRead(QivHandle, uint32_t, uint16_t* buffer, uint32_t byteCount) {
    Prompter& ask = m_ctx.Ask();
    if (!(m_identity.boardCaps & BoardIdentity::kCapsEeprom)) {
        ask.Message("ERROR: IOP does not support local EEPROM access.");
        return kAccessFailure;
    }
    // The byte count goes in hex with a longer wait, and the image is then taken from the board's
    // EEPROM buffer; a failure reply ends the read without a message.
    const auto reply = Exchange().Transact(iop::kEepromRead, iop::FormatHex(byteCount), kEepromReadDelayMs);
    if (!reply) {
        ask.Message("Error:  IOP reports unable to read from EEPROM.");
        return kAccessFailure;
    }
    if (*reply == iop::kFailureReply) return kAccessFailure;
    // byteCount / 4 units fill twice as many words: 256 bytes read 64 units into buffer[0..127].
    std::vector<uint32_t> units(byteCount / 4);
    if (!Exchange().ReadUnits(m_identity.eepromBufLow, m_identity.eepromBufHigh, static_cast<uint32_t>(units.size()),
                              units.data(), 4)) {
        ask.Message("Error:  Unable to transfer EEPROM values from IOP buffer.");
        return kAccessFailure;
    }
    for (size_t k = 0; k < units.size(); ++k) {
        buffer[2 * k] = static_cast<uint16_t>(units[k]);
        buffer[2 * k + 1] = static_cast<uint16_t>(units[k] >> 16);
    }
    return kAccessSuccess;
}

int CSerialChipAccess::EepromWrite(QivHandle, uint32_t, const uint16_t* buffer, uint32_t byteCount) {
    Prompter& ask = m_ctx.Ask();
    if (!(m_identity.boardCaps & BoardIdentity::kCapsEeprom)) {
        ask.Message("ERROR: Board does not support local EEPROM access.");
        return kAccessFailure;
    }
    std::vector<uint32_t> units(byteCount / 4);
    // Packing is the inverse of EepromRead's unpacking: words 0x5678 and 0x1234 become the unit
    // 0x12345678.
    for (size_t k = 0; k < units.size(); ++k) units[k] = buffer[2 * k] | uint32_t{buffer[2 * k + 1]} << 16;
    const bool staged = Exchange().WriteUnits(m_identity.eepromBufLow, m_identity.eepromBufHigh,
                                              static_cast<uint32_t>(units.size()), units.data(), 4);
    // The image is staged in the board's buffer before the write command; a failed staging skips
    // the command and reports like a missing reply.
    const auto reply = staged ? Exchange().Transact(iop::kEepromWrite, iop::FormatHex(byteCount), kEepromWriteDelayMs)
                              : std::nullopt;
    if (!reply) {
        ask.Message("ERROR:  IOP reports unable to write to EEPROM.");
        return kAccessFailure;
    }
    if (*reply == iop::kFailureReply) {
        ask.Message("ERROR:  IOP reports error writing to EEPROM.");
        return kAccessFailure;
    }
    return kAccessSuccess;
}

// --- Q620 CPU registers ------------------------------------------------------------

int CSerialChipAccess::CpuRegisterRead(uint8_t index, uint32_t& value) {
    // Only a Q620 identified at the last connect qualifies; other chips fail without a message.
    if (!IsQ620()) return kAccessFailure;
    const auto reply = Exchange().Transact(iop::kCpuRead, iop::FormatHex(index));
    const auto number = reply ? iop::ParseReplyNumber(*reply) : std::nullopt;
    if (!number) {
        m_ctx.Ask().Message("Error: Unable to Read Q620 CPU Registers");
        return kAccessFailure;
    }
    // The parsed reply number is cut to 32 bits.
    value = static_cast<uint32_t>(*number);
    return kAccessSuccess;
}

int CSerialChipAccess::CpuRegisterWrite(uint8_t index, uint32_t value) {
    if (!IsQ620()) return kAccessFailure;
    return Exchange().SendCommand(iop::kCpuWrite, iop::FormatHex(index) + " " + iop::FormatHex(value));
}
