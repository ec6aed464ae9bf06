#pragma once
// The console's only way to board memory, and the positions commands
// continue from. A host address outside every mapped window is reported as
// "Invalid address!"; the serial link reports its own failures. In PCI mode
// the first such address of a run also brings a note that console addresses
// are host addresses (the window's status bar, standard error headless).

#include <atomic>
#include <cstdint>
#include <string_view>

#include "access/BoardMemory.h"
#include "access/DeviceContext.h"
#include "access/TextSink.h"
#include "console/ConsoleVariables.h"

constexpr std::string_view kHostAddressHint = "PCI mode: addresses are host addresses; s0..s3 name the local spaces";

class ConsoleMemory {
public:
    ConsoleMemory(DeviceContext& ctx, ConsoleVariables& variables, TextSink& out)
        : m_ctx(ctx), m_variables(variables), m_out(out) {}

    // One unit of 1, 2 or 4 bytes; a written value is cut to the unit.
    bool ReadUnit(uint32_t address, uint32_t& value, int width);
    bool WriteUnit(uint32_t address, uint32_t value, int width);
    // Up to `count` consecutive units in one go, silently: returns how many
    // were read, and ReadUnit at the first unread one reports why.
    size_t ReadUnits(uint32_t address, int width, size_t count, uint32_t* values);

    // Reloads the variables; on success displays continue from Qiv (serial
    // mode) or HBuf.
    bool RefreshVariables();
    // The variables are out of date: the next memory command reloads them
    // and starts from Qiv or HBuf.
    void MarkVariablesChanged() { m_refreshPending = true; }

    uint32_t CurrentAddress();
    void SetCurrentAddress(uint32_t address) { m_currentAddress = address; }
    uint32_t CurrentPort() const { return m_currentPort; }
    void SetCurrentPort(uint32_t port) { m_currentPort = port; }

private:
    void ApplyPendingRefresh();
    void ReportOutsideWindows();

    DeviceContext& m_ctx;
    ConsoleVariables& m_variables;
    TextSink& m_out;
    std::atomic<bool> m_refreshPending{false};
    std::atomic<uint32_t> m_currentAddress{0};
    std::atomic<uint32_t> m_currentPort{0};
    std::atomic<bool> m_hostAddressHintGiven{false};
};
