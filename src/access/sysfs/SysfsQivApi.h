#pragma once
// The device library over Linux sysfs, for boards in the host's PCI slots.
// Devices are the function directories under the sysfs root whose vendor is
// Qiv; configuration space goes through each device's `config` file, registers
// and local memory through mmap of its resourceN files, I/O ports through
// positioned reads and writes of its I/O resource file. Every board access is
// bounds-checked against what was mapped; failures answer a status other than
// kQivSuccess and leave their reason in LastError().
//
// Not available from user space, and answered as failures: the serial EEPROM
// and the DMA common buffer.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "access/QivApi.h"
#include "access/sysfs/PciFunctionDir.h"

class SysfsDevice;

// Failure statuses of this backend.
enum SysfsStatus : int {
    kSysfsFileError = 513,      // a sysfs file is missing, malformed or refused the access
    kSysfsInvalidHandle = 514,  // the handle is not an open device of this layer
    kSysfsNoDevice = 515,       // no Qiv device at that position or location
    kSysfsOutOfRange = 516,     // offset, address, port, mailbox or width outside what the device has
    kSysfsUnsupported = 517,    // not available on this backend or this chip
};

class SysfsQivApi final : public QivApi {
public:
    static constexpr const char* kDefaultRoot = "/sys/bus/pci/devices";

    explicit SysfsQivApi(std::filesystem::path root = kDefaultRoot);
    ~SysfsQivApi() override;
    SysfsQivApi(const SysfsQivApi&) = delete;
    SysfsQivApi& operator=(const SysfsQivApi&) = delete;

    int QivPciDeviceFind(QivLocation& location, uint32_t& request) override;
    int QivPciDeviceOpen(const QivLocation& location, QivHandle& handle) override;
    int QivPciDeviceClose(QivHandle handle) override;

    uint32_t QivRegisterRead(QivHandle handle, uint32_t offset, int* status) override;
    int QivRegisterWrite(QivHandle handle, uint32_t offset, uint32_t value) override;
    int QivRegisterReadAll(QivHandle handle, uint32_t offset, uint32_t byteCount, uint32_t* buffer) override;

    uint32_t QivPciConfigRegisterRead(uint32_t bus, uint32_t slot, uint32_t offset, int* status) override;
    int QivPciConfigRegisterWrite(uint32_t bus, uint32_t slot, uint32_t offset, const uint32_t* value) override;
    int QivPciConfigRegisterReadAll(uint32_t bus, uint32_t slot, uint32_t* buffer) override;

    uint32_t QivRegisterMailboxRead(QivHandle handle, uint32_t mailbox, int* status) override;
    int QivRegisterMailboxWrite(QivHandle handle, uint32_t mailbox, uint32_t value) override;
    void QivRegisterDoorbellSet(QivHandle handle, uint32_t value) override;

    int QivBusIopRead(QivHandle handle, uint32_t space, uint32_t localAddress, int remap, uint8_t* buffer,
                      uint32_t byteCount, int widthCode) override;
    int QivBusIopWrite(QivHandle handle, uint32_t space, uint32_t localAddress, int remap, const uint8_t* buffer,
                       uint32_t byteCount, int widthCode) override;

    uint8_t QivSerialEepromPresent(QivHandle handle, int* status) override;
    int QivSerialEepromRead(QivHandle handle, uint32_t eepromType, uint16_t* buffer, uint32_t byteCount) override;
    int QivSerialEepromWrite(QivHandle handle, uint32_t eepromType, const uint16_t* buffer,
                             uint32_t byteCount) override;

    int QivPciBaseAddressesGet(QivHandle handle, uint32_t addresses[6]) override;
    int QivPciCommonBufferGet(QivHandle handle, QivCommonBuffer& buffer) override;

    uint32_t QivIoPortRead(QivHandle handle, uint32_t port, int widthCode, int* status) override;
    int QivIoPortWrite(QivHandle handle, uint32_t port, int widthCode, const uint32_t* value) override;

    int QivSdkVersion(uint8_t& major, uint8_t& minor, uint8_t& revision) override;

    std::string LastError() const override;

private:
    int Fail(int status, std::string reason);
    // The open device behind `handle`; kept alive while the caller uses it
    // even if another thread closes it meanwhile.
    std::shared_ptr<SysfsDevice> Lookup(QivHandle handle) const;
    int InvalidHandle();
    // Every Qiv function on the bus, or a failure status.
    std::optional<std::vector<PciFunctionDir>> Functions(int& status);
    // The first Qiv function matching `filter`, or a failure status.
    std::optional<PciFunctionDir> FindFunction(const QivLocation& filter, int& status);
    std::optional<std::filesystem::path> ConfigFile(uint32_t bus, uint32_t slot, int& status);
    // Moves a local bus transfer through the device once the arguments are checked.
    using LocalMove = std::function<bool(SysfsDevice& device, int width)>;
    int TransferLocal(QivHandle handle, uint32_t space, uint32_t localAddress, uint32_t byteCount, bool hasBuffer,
                      int widthCode, const LocalMove& move);
    // Register offset of `mailbox` on the device's chip, or a failure status.
    std::optional<uint32_t> MailboxOffset(SysfsDevice& device, uint32_t mailbox, int& status);

    const std::filesystem::path m_root;
    mutable std::mutex m_lock;
    std::vector<std::shared_ptr<SysfsDevice>> m_open;
    std::string m_lastError;
};
