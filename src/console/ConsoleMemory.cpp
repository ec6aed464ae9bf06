#include "console/ConsoleMemory.h"

#include <string_view>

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
        return access && access->MemoryRead(m_ctx.m_hDevice, address, value, width) == 1;
    }
    if (m_ctx.Api().HostWindows().Load(address, width, value)) return true;
    m_out.AppendText(kInvalidAddress.data(), kInvalidAddress.size());
    return false;
}

bool ConsoleMemory::WriteUnit(uint32_t address, uint32_t value, int width) {
    value &= UnitMask(width);
    if (m_ctx.m_mode == ModeSerial) {
        // The link reports its own failures; the console carries on.
        if (CChipAccess* access = m_ctx.m_pAccess) access->MemoryWrite(m_ctx.m_hDevice, address, value, width);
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
