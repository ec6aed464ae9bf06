/*
 * Routes the console's memory reads and writes to the board calls and writes their failures to the
 * console. Reads first apply a pending variable refresh, which also moves the current address
 * home. A successful write moves the current address to the written address.
 */
#include "console/ConsoleMemory.h"

#include <string_view>

#include "access/StatusNotes.h"
#include "console/AccessErrors.h"

namespace {

constexpr std::string_view kInvalidAddress = "Invalid address!";

}  // namespace

void ConsoleMemory::ReportOutsideWindows() {
    m_out.AppendText(kInvalidAddress.data(), kInvalidAddress.size());
    // The exchange lets only the first out-of-window address in PCI mode note the hint, once per
    // ConsoleMemory.
    if (m_ctx.m_mode == ModePci && !m_hostAddressHintGiven.exchange(true))
        NoteStatus(m_ctx, std::string(kHostAddressHint));
}

void ConsoleMemory::ApplyPendingRefresh() {
    // The relaxed load skips the exchange when nothing is pending, and the exchange lets only one
    // caller refresh. Home is taken whatever Refresh returns.
    if (!m_refreshPending.load(std::memory_order_relaxed) || !m_refreshPending.exchange(false)) return;
    m_variables.Refresh();
    m_currentAddress = m_variables.HomeAddress();
}

uint32_t ConsoleMemory::CurrentAddress() {
    ApplyPendingRefresh();
    return m_currentAddress;
}

bool ConsoleMemory::RefreshVariables() {
    // On failure the current address stays where it was.
    if (!m_variables.Refresh()) return false;
    m_currentAddress = m_variables.HomeAddress();
    return true;
}

bool ConsoleMemory::ReadUnit(uint32_t address, uint32_t& value, int width) {
    ApplyPendingRefresh();
    const MemoryResult result = ReadBoardUnit(m_ctx, address, width, value);
    if (result.fault == MemoryFault::OutsideWindows) ReportOutsideWindows();
    if (result.fault == MemoryFault::LinkFailed) m_out.AppendText(kReadError.data(), kReadError.size());
    return static_cast<bool>(result);
}

size_t ConsoleMemory::ReadUnits(uint32_t address, int width, size_t count, uint32_t* values) {
    ApplyPendingRefresh();
    return ReadBoardUnits(m_ctx, address, width, count, values);
}

bool ConsoleMemory::WriteUnit(uint32_t address, uint32_t value, int width) {
    const MemoryResult result = WriteBoardUnit(m_ctx, address, width, value);
    // A serial write awaits no reply, so it fails only on a link that is down.
    if (result.fault == MemoryFault::LinkFailed) {
        m_out.AppendText(kWriteError.data(), kWriteError.size());
        return false;
    }
    if (result.fault == MemoryFault::OutsideWindows) {
        ReportOutsideWindows();
        return false;
    }
    m_currentAddress = address;
    return true;
}
