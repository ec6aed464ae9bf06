#pragma once
// Serial-mode access: every operation of the access interface as commands
// of the IOP serial protocol to the monitor program on the board, with the
// chip's register offsets translated to local-bus addresses. Owns the port,
// its reader and the link, and runs the connect handshake that identifies
// the board and fills the current device record.
//
// Reads report a board that did not answer, or answered with something
// that is not a number, as a failure; writes await no reply and succeed
// while the link is up. The EEPROM and CPU-register reads and the handshake
// report their own failures through the prompter, and the first access
// after the device hung up says once that the link is lost; from then on
// every access fails until the port is opened again.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "access/ChipAccess.h"
#include "access/DeviceContext.h"
#include "serial/BoardIdentity.h"
#include "serial/IopLink.h"
#include "serial/LinkRouter.h"
#include "serial/PortNames.h"
#include "serial/SerialAddressMap.h"
#include "serial/SerialPort.h"

// A board the program serves itself on a pseudo-terminal (the emulated
// board of --simulate); the serial access keeps it running.
class LocalBoard {
public:
    virtual ~LocalBoard() = default;
    virtual std::string DevicePath() const = 0;
};

class CSerialChipAccess : public CChipAccess {
public:
    explicit CSerialChipAccess(DeviceContext& ctx);
    ~CSerialChipAccess() override;

    int Connect() override;
    int ResetIop(QivHandle handle, int holdInReset) override;
    int PciConfigRead(uint32_t bus, uint32_t slot, uint32_t offset, uint32_t& value) override;
    int RegisterRead(QivHandle handle, uint32_t offset, uint32_t& value) override;
    int MemoryRead(QivHandle handle, uint32_t address, uint32_t& value, int width) override;
    int RegisterWrite(QivHandle handle, uint32_t offset, uint32_t value) override;
    int MemoryWrite(QivHandle handle, uint32_t address, uint32_t value, int width) override;
    int PciConfigWrite(uint32_t bus, uint32_t slot, uint32_t offset, const uint32_t* value) override;
    int RegisterReadAll(QivHandle handle, uint32_t offset, uint32_t byteCount, uint32_t* buffer) override;
    int PciConfigReadAll(uint32_t bus, uint32_t slot, uint32_t* buffer) override;
    int EepromRead(QivHandle handle, uint32_t eepromType, uint16_t* buffer, uint32_t byteCount) override;
    int EepromWrite(QivHandle handle, uint32_t eepromType, const uint16_t* buffer, uint32_t byteCount) override;
    int CpuRegisterRead(uint8_t index, uint32_t& value) override;
    int CpuRegisterWrite(uint8_t index, uint32_t value) override;
    int MemoryReadBlock(QivHandle handle, uint32_t address, uint32_t unitCount, void* buffer, int width) override;

    // --- the port ---
    // Opens the device of the settings' COM port; `error` names the device
    // and the reason on failure.
    bool OpenPort(const SerialSettings& settings, std::string& error);
    void ClosePort();
    bool IsOpen() const { return m_port.IsOpen(); }
    // The open device hung up: nothing reaches the board until it is opened again.
    bool LinkLost() const { return m_port.IsOpen() && m_port.IsLost(); }
    // Raw bytes to the board, e.g. the terminal pane's keys.
    bool WritePort(const void* bytes, size_t count) { return m_port.Write(bytes, count); }
    // The terminal pane that shows what the board sends, or none.
    void SetTerminalView(TextSink* view) { m_router.SetTerminalView(view); }

    // --- which device a COM port is ---
    void SetPortNames(std::unique_ptr<PortNameSettings> names);
    // A device used whatever COM port the settings choose (--serial); empty
    // for none.
    void SetDeviceOverride(std::string devicePath);
    std::string DevicePathFor(uint32_t comNumber) const;
    // The device that stands in for every COM port; empty for none.
    std::string DeviceOverride() const;
    // Serves connects from now on; replaces any device override.
    void UseLocalBoard(std::unique_ptr<LocalBoard> board);

    // --- what the board reported at the last connect ---
    const BoardIdentity& Identity() const { return m_identity; }

    // --- the link, for the XModem sender and tests ---
    IopLink& Link() { return m_link; }
    LinkRouter& Router() { return m_router; }

private:
    const SerialChipMap* Map() const { return SerialChipMapFor(m_identity.typeCode); }
    bool IsQ620() const { return Map() && Map()->chip == ChipQ620; }
    IopLink& Exchange();  // the link, with the current echo setting
    void ReportLostLink();
    bool ReadRegisters(uint32_t address, uint32_t count, uint32_t* buffer);
    bool WriteRegister(uint32_t address, uint32_t value);
    // A connect failure with the port and its device added, so the user
    // sees which tty was tried.
    std::string NamingThePort(const std::string& text) const;
    bool AcceptVersion();
    bool IdentifyBoard();

    DeviceContext& m_ctx;
    LinkRouter m_router;
    SerialPort m_port;
    IopLink m_link;
    BoardIdentity m_identity;

    mutable std::mutex m_namesLock;
    std::unique_ptr<PortNameSettings> m_names;
    std::string m_deviceOverride;
    std::unique_ptr<LocalBoard> m_localBoard;
    std::string m_openDevice;  // the device the port was last opened on
    std::atomic<bool> m_lossReported{false};
};
