#pragma once
// What a register view believes the chip holds: one 32-bit value per
// register it loaded, by space and offset (index for CPU registers).

#include <cstdint>
#include <map>
#include <utility>

#include "regviews/RegisterMap.h"

class RegisterCopy {
public:
    // 0 for a register the view did not load.
    uint32_t Get(RegisterSpace space, uint32_t offset) const {
        const auto found = m_values.find({space, offset});
        return found == m_values.end() ? 0 : found->second;
    }
    void Set(RegisterSpace space, uint32_t offset, uint32_t value) { m_values[{space, offset}] = value; }
    bool Has(RegisterSpace space, uint32_t offset) const { return m_values.count({space, offset}) != 0; }

private:
    std::map<std::pair<RegisterSpace, uint32_t>, uint32_t> m_values;
};
