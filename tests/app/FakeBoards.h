/*
 * Test doubles for the device layer. FakeBoardsApi answers a NullQivApi's find, open,
 * register-read and EEPROM calls from a list of boards, so chips are recognised by their
 * identification registers. FakeSerialAccess stands in for serial chip access. InstallFakeSerial
 * hands that fake to a DeviceContext together with a link-close callback. Open handles point into
 * devices that FakeBoardsApi owns, so they stay valid as long as it does.
 */
#pragma once
// A device library with a few boards on its bus, enough for start-up, chip
// recognition and opening devices, and a serial access object whose
// connect succeeds or fails on request.

#include <memory>
#include <vector>

#include "access/ChipAccess.h"
#include "access/DeviceContext.h"
#include "support/NullQivApi.h"

class FakeBoardsApi : public NullQivApi {
public:
    struct Board {
        QivLocation location;
        // Returned for register offsets 0x70 and 0xE8; every other offset reads 0.
        uint32_t id70 = 0;  // identification registers
        uint32_t idE8 = 0;
    };

    // A board of `chip` with `deviceId` at bus 1, slot `slot`.
    static Board MakeBoard(ChipType chip, uint16_t deviceId, uint32_t slot, uint16_t vendorId = 0x5E2D) {
        Board board;
        board.location.deviceId = deviceId;
        board.location.vendorId = vendorId;
        board.location.busNumber = 1;
        board.location.slotNumber = slot;
        // Only the 6275 gets its own serial text; for ChipNone and the 6275 both identification
        // registers stay 0.
        board.location.SetSerialText(chip == Chip6275 ? "Pci6275-0" : "Qiv");
        if (chip == Chip6271) board.id70 = 0x62710001;
        if (chip == Chip6273) board.id70 = 0x62730002;
        if (chip == ChipQ620) board.idE8 = 0x06200001;
        return board;
    }

    explicit FakeBoardsApi(std::vector<Board> boards = {}) : m_boards(std::move(boards)) {}

    // Switches a test can flip: whether a serial EEPROM is reported, and whether every open fails.
    bool eepromPresent = true;
    bool failOpen = false;

    int QivPciDeviceFind(QivLocation& location, uint32_t& request) override {
        // With kQivFindCount, the board count is written back into request, and an empty bus
        // fails; otherwise request is an index, and an index past the end fails.
        if (request == kQivFindCount) {
            request = static_cast<uint32_t>(m_boards.size());
            return m_boards.empty() ? kFailure : kQivSuccess;
        }
        if (request >= m_boards.size()) return kFailure;
        location = m_boards[request].location;
        return kQivSuccess;
    }
    int QivPciDeviceOpen(const QivLocation& location, QivHandle& handle) override {
        if (failOpen) return kFailure;
        // Boards match on bus and slot only, so the first board at a location wins; each
        // successful open makes a new Device and adds to opens.
        for (size_t i = 0; i < m_boards.size(); ++i) {
            if (m_boards[i].location.busNumber == location.busNumber &&
                m_boards[i].location.slotNumber == location.slotNumber) {
                m_open.push_back(std::make_unique<Device>(i));
                handle = m_open.back().get();
                ++opens;
                return kQivSuccess;
            }
        }
        return kFailure;
    }
    int QivPciDeviceClose(QivHandle handle) override { return handle ? kQivSuccess : kFailure; }
    uint32_t QivRegisterRead(QivHandle handle, uint32_t offset, int* status) override {
        if (status) *status = kQivSuccess;
        // The handle must come from QivPciDeviceOpen; its stored index picks the board.
        const Board& board = m_boards[static_cast<Device*>(handle)->board];
        return offset == 0x70 ? board.id70 : offset == 0xE8 ? board.idE8 : 0;
    }
    uint8_t QivSerialEepromPresent(QivHandle, int* status) override {
        if (status) *status = kQivSuccess;
        return eepromPresent ? 1 : 0;
    }
    int QivSdkVersion(uint8_t& major, uint8_t& minor, uint8_t& revision) override {
        major = 3;
        minor = 2;
        revision = 0;
        return kQivSuccess;
    }

    int opens = 0;

private:
    struct Device : QivDevice {
        explicit Device(size_t index) : board(index) {}
        size_t board;
    };
    std::vector<Board> m_boards;
    std::vector<std::unique_ptr<Device>> m_open;
};

// Serial access whose connect either fails or reports a board.
class FakeSerialAccess : public CChipAccess {
public:
    FakeSerialAccess(DeviceContext& ctx, bool connects) : m_ctx(ctx), m_connects(connects) {}
    // Every call is counted. A connecting fake writes a Q620 identity into the context's device
    // and returns 1; otherwise it returns 0 and leaves the device alone.
    int Connect() override {
        ++connectCalls;
        if (!m_connects) return 0;
        m_ctx.m_device.deviceId = 0xA620;
        m_ctx.m_device.vendorId = 0x5E2D;
        m_ctx.m_device.chipType = ChipQ620;
        return 1;
    }
    int ResetIop(QivHandle, int) override { return 1; }
    int connectCalls = 0;

private:
    DeviceContext& m_ctx;
    bool m_connects;
};

// Installs a FakeSerialAccess and counts how often the link is closed.
inline FakeSerialAccess& InstallFakeSerial(DeviceContext& ctx, bool connects, int* linkCloses) {
    auto access = std::make_unique<FakeSerialAccess>(ctx, connects);
    FakeSerialAccess& ref = *access;
    // The callback captures the counter pointer by value; a null pointer leaves closes uncounted.
    ctx.SetSerialAccess(std::move(access), [linkCloses] {
        if (linkCloses) ++*linkCloses;
    });
    return ref;
}
