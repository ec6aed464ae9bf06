/*
 * A QivApi in which every call reports failure. Calls returning a status return kFailure, 0. Value
 * reads return all ones and, when given a status pointer, write kFailure into it. Find and version
 * zero their outputs, and the doorbell setter does nothing.
 */
#pragma once
// A device library with no devices: every operation fails. For tests of code
// that needs a DeviceContext but never reaches a board.

#include "access/QivApi.h"

class NullQivApi : public QivApi {
public:
    static constexpr int kFailure = 0;

    // The request is zeroed, so a count query sees no devices.
    int QivPciDeviceFind(QivLocation&, uint32_t& request) override {
        request = 0;
        return kFailure;
    }
    int QivPciDeviceOpen(const QivLocation&, QivHandle&) override { return kFailure; }
    int QivPciDeviceClose(QivHandle) override { return kFailure; }
    uint32_t QivRegisterRead(QivHandle, uint32_t, int* status) override { return Fail(status); }
    int QivRegisterWrite(QivHandle, uint32_t, uint32_t) override { return kFailure; }
    int QivRegisterReadAll(QivHandle, uint32_t, uint32_t, uint32_t*) override { return kFailure; }
    uint32_t QivPciConfigRegisterRead(uint32_t, uint32_t, uint32_t, int* status) override { return Fail(status); }
    int QivPciConfigRegisterWrite(uint32_t, uint32_t, uint32_t, const uint32_t*) override { return kFailure; }
    int QivPciConfigRegisterReadAll(uint32_t, uint32_t, uint32_t*) override { return kFailure; }
    uint32_t QivRegisterMailboxRead(QivHandle, uint32_t, int* status) override { return Fail(status); }
    int QivRegisterMailboxWrite(QivHandle, uint32_t, uint32_t) override { return kFailure; }
    void QivRegisterDoorbellSet(QivHandle, uint32_t) override {}
    int QivBusIopRead(QivHandle, uint32_t, uint32_t, int, uint8_t*, uint32_t, int) override { return kFailure; }
    int QivBusIopWrite(QivHandle, uint32_t, uint32_t, int, const uint8_t*, uint32_t, int) override { return kFailure; }
    // The all-ones failure value truncates to FFh here.
    uint8_t QivSerialEepromPresent(QivHandle, int* status) override { return static_cast<uint8_t>(Fail(status)); }
    int QivSerialEepromRead(QivHandle, uint32_t, uint16_t*, uint32_t) override { return kFailure; }
    int QivSerialEepromWrite(QivHandle, uint32_t, const uint16_t*, uint32_t) override { return kFailure; }
    int QivPciBaseAddressesGet(QivHandle, uint32_t[6]) override { return kFailure; }
    int QivPciCommonBufferGet(QivHandle, QivCommonBuffer&) override { return kFailure; }
    uint32_t QivIoPortRead(QivHandle, uint32_t, int, int* status) override { return Fail(status); }
    int QivIoPortWrite(QivHandle, uint32_t, int, const uint32_t*) override { return kFailure; }
    // The version parts are zeroed so callers never read uninitialised bytes.
    int QivSdkVersion(uint8_t& major, uint8_t& minor, uint8_t& revision) override {
        major = minor = revision = 0;
        return kFailure;
    }

private:
    // The status pointer is optional; the all-ones result is returned whether or not one is given.
    static uint32_t Fail(int* status) {
        if (status) *status = kFailure;
        return 0xFFFFFFFF;
    }
};
