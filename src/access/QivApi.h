#pragma once
// The device library: every PCI-mode operation on a board. Status-returning
// operations answer kQivSuccess (512) on success; callers compare against it
// only. Two backends implement it: the built-in board simulator and the Linux
// sysfs backend. The layer owns the host window map through which console,
// memory window and FLASH code reach the board's spaces by host address.

#include <cstdint>
#include <string>

#include "access/DeviceRecord.h"
#include "access/HostWindowMap.h"

constexpr int kQivSuccess = 512;
constexpr uint32_t kQivFindCount = 80001;  // QivPciDeviceFind request: count devices
constexpr uint32_t kPciConfigDwords = 64;  // dwords filled by QivPciConfigRegisterReadAll

// Width codes of bus and I/O-port transfers.
enum QivWidth : int { QivWidth8 = 0, QivWidth16 = 1, QivWidth32 = 2 };

// An open device; each backend derives its own.
class QivDevice {
public:
    virtual ~QivDevice() = default;
};
using QivHandle = QivDevice*;

struct QivCommonBuffer {
    uint32_t virtualAddress = 0;  // host address in the window map
    uint32_t physicalAddress = 0;
    uint32_t size = 0;
};

class QivApi {
public:
    virtual ~QivApi() = default;

    // request kQivFindCount: the number of matching devices is stored in
    // request; request i: the i-th device is stored in location.
    virtual int QivPciDeviceFind(QivLocation& location, uint32_t& request) = 0;
    virtual int QivPciDeviceOpen(const QivLocation& location, QivHandle& handle) = 0;
    virtual int QivPciDeviceClose(QivHandle handle) = 0;

    // Value-returning reads store their status through `status` unless it is null.
    virtual uint32_t QivRegisterRead(QivHandle handle, uint32_t offset, int* status) = 0;
    virtual int QivRegisterWrite(QivHandle handle, uint32_t offset, uint32_t value) = 0;
    virtual int QivRegisterReadAll(QivHandle handle, uint32_t offset, uint32_t byteCount, uint32_t* buffer) = 0;

    virtual uint32_t QivPciConfigRegisterRead(uint32_t bus, uint32_t slot, uint32_t offset, int* status) = 0;
    virtual int QivPciConfigRegisterWrite(uint32_t bus, uint32_t slot, uint32_t offset, const uint32_t* value) = 0;
    virtual int QivPciConfigRegisterReadAll(uint32_t bus, uint32_t slot, uint32_t* buffer) = 0;

    virtual uint32_t QivRegisterMailboxRead(QivHandle handle, uint32_t mailbox, int* status) = 0;
    virtual int QivRegisterMailboxWrite(QivHandle handle, uint32_t mailbox, uint32_t value) = 0;
    virtual void QivRegisterDoorbellSet(QivHandle handle, uint32_t value) = 0;

    // space is 0 (local space); remap is passed as 1; widthCode a QivWidth.
    virtual int QivBusIopRead(QivHandle handle, uint32_t space, uint32_t localAddress, int remap, uint8_t* buffer,
                              uint32_t byteCount, int widthCode) = 0;
    virtual int QivBusIopWrite(QivHandle handle, uint32_t space, uint32_t localAddress, int remap,
                               const uint8_t* buffer, uint32_t byteCount, int widthCode) = 0;

    virtual uint8_t QivSerialEepromPresent(QivHandle handle, int* status) = 0;
    virtual int QivSerialEepromRead(QivHandle handle, uint32_t eepromType, uint16_t* buffer, uint32_t byteCount) = 0;
    virtual int QivSerialEepromWrite(QivHandle handle, uint32_t eepromType, const uint16_t* buffer,
                                     uint32_t byteCount) = 0;

    virtual int QivPciBaseAddressesGet(QivHandle handle, uint32_t addresses[6]) = 0;
    virtual int QivPciCommonBufferGet(QivHandle handle, QivCommonBuffer& buffer) = 0;

    virtual uint32_t QivIoPortRead(QivHandle handle, uint32_t port, int widthCode, int* status) = 0;
    virtual int QivIoPortWrite(QivHandle handle, uint32_t port, int widthCode, const uint32_t* value) = 0;

    virtual int QivSdkVersion(uint8_t& major, uint8_t& minor, uint8_t& revision) = 0;

    // Host addresses handed out by QivPciBaseAddressesGet and
    // QivPciCommonBufferGet resolve through this map.
    // A decorating layer forwards this to the layer it wraps.
    virtual HostWindowMap& HostWindows() { return m_hostWindows; }

    // Why the last failing operation failed, in words a user can act on;
    // empty when the backend has nothing to add to the caller's message.
    virtual std::string LastError() const { return {}; }

private:
    HostWindowMap m_hostWindows;
};
