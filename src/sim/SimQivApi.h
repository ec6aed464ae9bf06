#pragma once
// The device library over the built-in board simulator. Opening a device maps
// its base address windows and its DMA scratch buffer into HostWindows();
// closing unmaps them. Registers, configuration space, mailboxes, doorbell,
// EEPROM and local bus reach the simulated board with the library's checks:
// a bad handle, offset, size or width fails with one of the statuses below,
// never 512. QivBusIopRead/Write move data on the local bus directly, at
// local addresses, whatever the chip's local-space windows say.
//
// Tests reach the boards through Bus() to inspect them, set them up and
// inject faults (SimBoard::Faults, SimBus::findFailsAt).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "access/QivApi.h"
#include "sim/SimBus.h"

enum SimStatus : int {
    kSimFailed = 513,           // a fault injected by a test
    kSimInvalidHandle = 514,    // null, closed or foreign handle
    kSimNoDevice = 515,         // no board at that location or position
    kSimInvalidOffset = 516,    // register or configuration offset outside the space or misaligned
    kSimInvalidArgument = 517,  // null buffer, bad size, width or space
    kSimNotSupported = 518,     // the chip has no such resource (mailboxes, I/O space, EEPROM)
    kSimNoMemory = 519,         // the host address space is full
};

class SimQivApi : public QivApi {
public:
    explicit SimQivApi(SimBus bus = SimBus::Reference());
    ~SimQivApi() override;
    SimQivApi(const SimQivApi&) = delete;
    SimQivApi& operator=(const SimQivApi&) = delete;

    SimBus& Bus() { return m_bus; }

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

    // Why the last EEPROM write could not be kept in the state folder.
    std::string LastError() const override;

private:
    struct Device;
    // The open device behind `handle`, or null.
    Device* Find(QivHandle handle);
    std::shared_ptr<SimBoard> BoardOf(QivHandle handle);
    void UnmapWindows(Device& device);

    SimBus m_bus;
    std::mutex m_devicesLock;
    // Closed devices stay here, marked closed, so a stale handle is never
    // mistaken for a later device that happens to reuse its memory.
    std::vector<std::unique_ptr<Device>> m_devices;
    mutable std::mutex m_errorLock;
    std::string m_lastError;
};
