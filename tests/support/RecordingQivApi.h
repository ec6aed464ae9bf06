#pragma once
// A device library that forwards every call to another one and records it,
// so a test can assert the exact sequence of library calls a procedure makes.
//
// One line per call: the operation's name and its arguments in parentheses,
// separated by ", ", in upper-case hexadecimal without prefix. Bus and slot
// numbers have two digits at least, everything else as many as it needs.
// Handles are left out; values passed by address are shown by value (a null
// address as "null"); buffers, out-parameters and results are left out (the
// byte count stays). Each line is recorded before the call is forwarded.
//
//   QivRegisterWrite(6C, 40000000)          offset, value
//   QivPciConfigRegisterRead(01, 04, 3C)     bus, slot, offset
//   QivPciConfigRegisterWrite(01, 04, 3C, B) bus, slot, offset, value
//   QivBusIopWrite(0, 80000000, 1, 1, 0)     space, address, remap, byte count, width code
//   QivRegisterMailboxRead(6)                mailbox
//   QivPciDeviceFind(FFFFFFFF, FFFFFFFF, FFFFFFFF, FFFFFFFF, 13881)
//                                            device, vendor, bus, slot, request
//   QivPciDeviceOpen(A271, 5E2D, 01, 04)     device, vendor, bus, slot
//   QivSerialEepromRead(0, 58)               EEPROM type, byte count
//   QivPciDeviceClose()

#include <mutex>
#include <string>
#include <vector>

#include "access/QivApi.h"

class RecordingQivApi : public QivApi {
public:
    explicit RecordingQivApi(QivApi& inner) : m_inner(inner) {}

    std::vector<std::string> Calls() const;
    void Clear();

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

    HostWindowMap& HostWindows() override { return m_inner.HostWindows(); }

private:
    void Record(std::string line);

    QivApi& m_inner;
    mutable std::mutex m_lock;
    std::vector<std::string> m_calls;
};
