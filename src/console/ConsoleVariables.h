#pragma once
// The console's variables: host addresses of the current board's spaces and
// its scratch buffer, read from the device library. Refreshed on the
// user-interface thread (notifications) and on the command worker (vars,
// lazy refresh), so the table has its own lock.

#include <cstdint>
#include <mutex>
#include <string_view>

#include "access/DeviceContext.h"
#include "access/VariableTable.h"

class ConsoleVariables {
public:
    explicit ConsoleVariables(DeviceContext& ctx) : m_ctx(ctx) {}

    // Reloads the table from the device (PCI mode) or marks the scratch
    // buffer absent (serial mode). A failed refresh changes nothing.
    bool Refresh();
    // s0-s3, HBuf, Qiv and QivIo, any case; known only in PCI mode.
    bool Lookup(std::string_view name, uint32_t& value) const;
    VariableTable Table() const;
    // Where displays start after a refresh: Qiv in serial mode, HBuf otherwise.
    uint32_t HomeAddress() const;

private:
    DeviceContext& m_ctx;
    mutable std::mutex m_lock;
    VariableTable m_table;
};
