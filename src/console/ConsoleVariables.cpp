#include "console/ConsoleVariables.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr uint32_t kNone = 0xFFFFFFFF;

}  // namespace

bool ConsoleVariables::Refresh() {
    if (m_ctx.m_mode == ModeSerial) {
        std::lock_guard lock(m_lock);
        m_table.hbuf = kNone;
        m_table.hbufPhysical = kNone;
        m_table.hbufSize = 0;
        return true;
    }
    QivCommonBuffer buffer;
    // A backend without a DMA scratch buffer (real boards through sysfs) still
    // has its windows: HBuf is then left unset instead of losing every variable.
    if (m_ctx.Api().QivPciCommonBufferGet(m_ctx.m_hDevice, buffer) != kQivSuccess) buffer = {kNone, kNone, 0};
    uint32_t bars[6] = {};
    if (m_ctx.Api().QivPciBaseAddressesGet(m_ctx.m_hDevice, bars) != kQivSuccess) return false;

    std::lock_guard lock(m_lock);
    m_table.hbuf = buffer.virtualAddress;
    m_table.hbufPhysical = buffer.physicalAddress;
    m_table.hbufSize = buffer.size;
    switch (m_ctx.CurrentChip()) {
    case Chip6271:
    case Chip6273:
    case Chip6275:
        m_table.qiv = bars[0];
        m_table.qivIo = bars[1];
        std::copy(bars + 2, bars + 6, m_table.s.begin());
        break;
    case ChipQ620:
        // Space 0 begins with the chip's registers.
        m_table.qiv = bars[0];
        m_table.s[0] = bars[0];
        m_table.qivIo = kNone;
        std::copy(bars + 1, bars + 4, m_table.s.begin() + 1);
        break;
    default:
        break;
    }
    return true;
}

bool ConsoleVariables::Lookup(std::string_view name, uint32_t& value) const {
    if (m_ctx.m_mode != ModePci) return false;
    std::lock_guard lock(m_lock);
    const std::pair<std::string_view, uint32_t> names[] = {
        {"s0", m_table.s[0]}, {"s1", m_table.s[1]}, {"s2", m_table.s[2]},    {"s3", m_table.s[3]},
        {"HBuf", m_table.hbuf}, {"Qiv", m_table.qiv}, {"QivIo", m_table.qivIo},
    };
    for (const auto& [known, knownValue] : names) {
        if (SameName(name, known)) {
            value = knownValue;
            return true;
        }
    }
    return false;
}

VariableTable ConsoleVariables::Table() const {
    std::lock_guard lock(m_lock);
    return m_table;
}

uint32_t ConsoleVariables::HomeAddress() const {
    std::lock_guard lock(m_lock);
    return m_ctx.m_mode == ModeSerial ? m_table.qiv : m_table.hbuf;
}
