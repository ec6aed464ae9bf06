/*
 * Keeps one copy of the variable table behind a mutex. Refresh reloads a separate copy and swaps
 * it in, while Lookup, Table and HomeAddress read the table under the same lock, so either thread
 * sees a whole table and never a half-reloaded one.
 */
#include "console/ConsoleVariables.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool ConsoleVariables::Refresh() {
    // The reload fills a local copy, so the lock is not held during the device call, and a failed
    // reload leaves m_table as it was.
    VariableTable table = Table();
    if (!ReloadVariableTable(m_ctx, table)) return false;
    std::lock_guard lock(m_lock);
    m_table = table;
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
