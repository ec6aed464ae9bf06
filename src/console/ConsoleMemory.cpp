#include "console/ConsoleMemory.h"

#include <string_view>

#include "console/AccessErrors.h"

namespace {

constexpr std::string_view kInvalidAddress = "Invalid address!";

}  // namespace

void ConsoleMemory::ApplyPendingRefresh() {
    if (!m_refreshPending.load(std::memory_order_relaxed) || !m_refreshPending.exchange(false)) return;
    m_variables.Refresh();
    m_currentAddress = m_variables.HomeAddress();
}

uint32_t ConsoleMemory::CurrentAddress() {
    ApplyPendingRefresh();
    return m_currentAddress;
}

bool ConsoleMemory::RefreshVariables() {
    if (!m_variables.Refresh()) return false;
    m_currentAddress = m_variables.HomeAddress();
    return true;
}

bool ConsoleMemory::ReadUnit(uint32_t address, uint32_t& value, int width) {
    ApplyPendingRefresh();
    if (m_ctx.m_mode == ModeSerial) {
        CChipAccess* access = m_ctx.m_pAccess;
        if (access && access->MemoryRead(m_ctx.m_hDevice, address, value, width) == 1) return true;
        m_out.AppendText(kReadError.data(), kReadError.size());
        return false;
    }
    if (m_ctx.Api().HostWindows().Load(address, width, value)) return true;
    m_out.AppendText(kInvalidAddress.data(), kInvalidAddress.size());
    return false;
}

bool ConsoleMemory::WriteUnit(uint32_t address, uint32_t value, int width) {
    value &= UnitMask(width);
    if (m_ctx.m_mode == ModeSerial) {
        // A write awaits no reply, so it fails only on a link that is down.
        CChipAccess* access = m_ctx.m_pAccess;
        if (!access || access->MemoryWrite(m_ctx.m_hDevice, address, value, width) != 1) {
            m_out.AppendText(kWriteError.data(), kWriteError.size());
            return false;
        }
        m_currentAddress = address;
        return true;
    }
    if (!m_ctx.Api().HostWindows().Store(address, width, value)) {
        m_out.AppendText(kInvalidAddress.data(), kInvalidAddress.size());
        return false;
    }
    m_currentAddress = address;
    return true;
}
