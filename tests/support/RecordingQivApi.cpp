/*
 * Wraps another QivApi. Each call first appends one text line naming the call and its arguments,
 * then forwards to the inner API and returns its result unchanged. Tests can therefore compare the
 * exact call sequence against strings such as "QivBusIopWrite(0, 80000000, 1, 1, 0)". Numbers
 * print as upper-case hex with no prefix. Handles and data buffers are left out, and pointed-to
 * values print as their value or "null". Because recording comes before forwarding, failed calls
 * are recorded too. Calls, Clear and Record share one mutex.
 */
#include "support/RecordingQivApi.h"

#include <cstdio>
#include <initializer_list>

namespace {

// %0*X zero-pads to at least digits characters, so Hex(5) is "5" and Hex(5, 2) is "05". A 32-bit
// value needs at most 8 digits, which fits the buffer.
std::string Hex(uint32_t value, int digits = 1) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Ints print as their 32-bit pattern, so -1 becomes FFFFFFFF.
std::string Hex(int value) { return Hex(static_cast<uint32_t>(value)); }

// Bus and slot numbers.
std::string Location(uint32_t value) { return Hex(value, 2); }

// Joins the arguments with ", " inside parentheses: Line("X", {"1", "2"}) gives "X(1, 2)", and no
// arguments give "X()".
std::string Line(const char* name, std::initializer_list<std::string> arguments = {}) {
    std::string line = std::string(name) + "(";
    const char* separator = "";
    for (const auto& argument : arguments) {
        line += separator + argument;
        separator = ", ";
    }
    return line + ")";
}

}  // namespace

// Returns a copy taken under the lock, so the caller can inspect it while other threads keep
// recording.
std::vector<std::string> RecordingQivApi::Calls() const {
    std::lock_guard lock(m_lock);
    return m_calls;
}

// Tests clear after setup, so only the calls under test remain.
void RecordingQivApi::Clear() {
    std::lock_guard lock(m_lock);
    m_calls.clear();
}

void RecordingQivApi::Record(std::string line) {
    std::lock_guard lock(m_lock);
    m_calls.push_back(std::move(line));
}

// The request is recorded as passed in, before the inner find may overwrite it with a count.
int RecordingQivApi::QivPciDeviceFind(QivLocation& location, uint32_t& request) {
    Record(Line("QivPciDeviceFind", {Hex(location.deviceId), Hex(location.vendorId), Location(location.busNumber),
                                     Location(location.slotNumber), Hex(request)}));
    return m_inner.QivPciDeviceFind(location, request);
}

int RecordingQivApi::QivPciDeviceOpen(const QivLocation& location, QivHandle& handle) {
    Record(Line("QivPciDeviceOpen", {Hex(location.deviceId), Hex(location.vendorId), Location(location.busNumber),
                                     Location(location.slotNumber)}));
    return m_inner.QivPciDeviceOpen(location, handle);
}

int RecordingQivApi::QivPciDeviceClose(QivHandle handle) {
    // The handle is not printed, so lines from different devices look alike.
    Record(Line("QivPciDeviceClose"));
    return m_inner.QivPciDeviceClose(handle);
}

uint32_t RecordingQivApi::QivRegisterRead(QivHandle handle, uint32_t offset, int* status) {
    Record(Line("QivRegisterRead", {Hex(offset)}));
    return m_inner.QivRegisterRead(handle, offset, status);
}

int RecordingQivApi::QivRegisterWrite(QivHandle handle, uint32_t offset, uint32_t value) {
    Record(Line("QivRegisterWrite", {Hex(offset), Hex(value)}));
    return m_inner.QivRegisterWrite(handle, offset, value);
}

int RecordingQivApi::QivRegisterReadAll(QivHandle handle, uint32_t offset, uint32_t byteCount, uint32_t* buffer) {
    Record(Line("QivRegisterReadAll", {Hex(offset), Hex(byteCount)}));
    return m_inner.QivRegisterReadAll(handle, offset, byteCount, buffer);
}

uint32_t RecordingQivApi::QivPciConfigRegisterRead(uint32_t bus, uint32_t slot, uint32_t offset, int* status) {
    Record(Line("QivPciConfigRegisterRead", {Location(bus), Location(slot), Hex(offset)}));
    return m_inner.QivPciConfigRegisterRead(bus, slot, offset, status);
}

int RecordingQivApi::QivPciConfigRegisterWrite(uint32_t bus, uint32_t slot, uint32_t offset, const uint32_t* value) {
    // A null value pointer is recorded as "null" instead of being dereferenced, and is still
    // forwarded as null.
    Record(Line("QivPciConfigRegisterWrite",
                {Location(bus), Location(slot), Hex(offset), value ? Hex(*value) : std::string("null")}));
    return m_inner.QivPciConfigRegisterWrite(bus, slot, offset, value);
}

int RecordingQivApi::QivPciConfigRegisterReadAll(uint32_t bus, uint32_t slot, uint32_t* buffer) {
    Record(Line("QivPciConfigRegisterReadAll", {Location(bus), Location(slot)}));
    return m_inner.QivPciConfigRegisterReadAll(bus, slot, buffer);
}

uint32_t RecordingQivApi::QivRegisterMailboxRead(QivHandle handle, uint32_t mailbox, int* status) {
    Record(Line("QivRegisterMailboxRead", {Hex(mailbox)}));
    return m_inner.QivRegisterMailboxRead(handle, mailbox, status);
}

int RecordingQivApi::QivRegisterMailboxWrite(QivHandle handle, uint32_t mailbox, uint32_t value) {
    Record(Line("QivRegisterMailboxWrite", {Hex(mailbox), Hex(value)}));
    return m_inner.QivRegisterMailboxWrite(handle, mailbox, value);
}

void RecordingQivApi::QivRegisterDoorbellSet(QivHandle handle, uint32_t value) {
    Record(Line("QivRegisterDoorbellSet", {Hex(value)}));
    m_inner.QivRegisterDoorbellSet(handle, value);
}

int RecordingQivApi::QivBusIopRead(QivHandle handle, uint32_t space, uint32_t localAddress, int remap, uint8_t* buffer,
                                   uint32_t byteCount, int widthCode) {
    // The buffer contents are not recorded, only the space, local address, remap, byte count and
    // width code.
    Record(Line("QivBusIopRead", {Hex(space), Hex(localAddress), Hex(remap), Hex(byteCount), Hex(widthCode)}));
    return m_inner.QivBusIopRead(handle, space, localAddress, remap, buffer, byteCount, widthCode);
}

int RecordingQivApi::QivBusIopWrite(QivHandle handle, uint32_t space, uint32_t localAddress, int remap,
                                    const uint8_t* buffer, uint32_t byteCount, int widthCode) {
    Record(Line("QivBusIopWrite", {Hex(space), Hex(localAddress), Hex(remap), Hex(byteCount), Hex(widthCode)}));
    return m_inner.QivBusIopWrite(handle, space, localAddress, remap, buffer, byteCount, widthCode);
}

uint8_t RecordingQivApi::QivSerialEepromPresent(QivHandle handle, int* status) {
    Record(Line("QivSerialEepromPresent"));
    return m_inner.QivSerialEepromPresent(handle, status);
}

int RecordingQivApi::QivSerialEepromRead(QivHandle handle, uint32_t eepromType, uint16_t* buffer,
                                         uint32_t byteCount) {
    // The EEPROM data itself stays out of the line; only the type and byte count appear.
    Record(Line("QivSerialEepromRead", {Hex(eepromType), Hex(byteCount)}));
    return m_inner.QivSerialEepromRead(handle, eepromType, buffer, byteCount);
}

int RecordingQivApi::QivSerialEepromWrite(QivHandle handle, uint32_t eepromType, const uint16_t* buffer,
                                          uint32_t byteCount) {
    Record(Line("QivSerialEepromWrite", {Hex(eepromType), Hex(byteCount)}));
    return m_inner.QivSerialEepromWrite(handle, eepromType, buffer, byteCount);
}

int RecordingQivApi::QivPciBaseAddressesGet(QivHandle handle, uint32_t addresses[6]) {
    // The six addresses are outputs filled by the inner call after recording, so they never appear
    // in the line.
    Record(Line("QivPciBaseAddressesGet"));
    return m_inner.QivPciBaseAddressesGet(handle, addresses);
}

int RecordingQivApi::QivPciCommonBufferGet(QivHandle handle, QivCommonBuffer& buffer) {
    Record(Line("QivPciCommonBufferGet"));
    return m_inner.QivPciCommonBufferGet(handle, buffer);
}

uint32_t RecordingQivApi::QivIoPortRead(QivHandle handle, uint32_t port, int widthCode, int* status) {
    // The read value is returned untouched and is not recorded; only the port and width code are.
    Record(Line("QivIoPortRead", {Hex(port), Hex(widthCode)}));
    return m_inner.QivIoPortRead(handle, port, widthCode, status);
}

int RecordingQivApi::QivIoPortWrite(QivHandle handle, uint32_t port, int widthCode, const uint32_t* value) {
    // Unlike the read, the write records the value as well, or "null" when the pointer is absent.
    Record(Line("QivIoPortWrite", {Hex(port), Hex(widthCode), value ? Hex(*value) : std::string("null")}));
    return m_inner.QivIoPortWrite(handle, port, widthCode, value);
}

int RecordingQivApi::QivSdkVersion(uint8_t& major, uint8_t& minor, uint8_t& revision) {
    // Called with no arguments worth printing, so the line is just "QivSdkVersion()".
    Record(Line("QivSdkVersion"));
    return m_inner.QivSdkVersion(major, minor, revision);
}
