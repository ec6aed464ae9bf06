#pragma once
// The console's variables: host addresses of the current board's spaces and
// its scratch buffer, read from the device library. The memory window reads
// the same table. Refreshed on the user-interface thread (notifications) and
// on the command worker (vars, lazy refresh), so the table has its own lock.

#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "access/DeviceContext.h"

struct VariableTable {
    uint32_t qiv = 0;    // memory-mapped register space (first base address)
    uint32_t qivIo = 0;  // second base address; FFFFFFFF when the chip has none
    std::array<uint32_t, 4> s{};  // local spaces 0 to 3
    uint32_t hbuf = 0;            // scratch buffer: host address,
    uint32_t hbufPhysical = 0;    // bus address,
    uint32_t hbufSize = 0;        // size in bytes
};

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
