#pragma once
// The simulated PCI bus: the boards the simulated library enumerates, in
// enumeration order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/SimBoard.h"

class SimBus {
public:
    // One reference board per chip type, in the order 6271, 6273, Q620, 6275.
    static SimBus Reference();
    // One reference board per entry, in the order given (--simulate=6271,q620),
    // each keeping its EEPROM and FLASH under `stateDir` when that is not
    // empty, with its notes about the folder to `report`.
    static SimBus ForChips(std::span<const ChipType> chips, const std::string& stateDir = {},
                           const SimStateReport& report = {});

    SimBoard& Add(const SimBoardSpec& spec);
    size_t Count() const { return m_boards.size(); }
    SimBoard& Board(size_t index) { return *m_boards.at(index); }
    std::shared_ptr<SimBoard> SharedBoard(size_t index) const { return m_boards.at(index); }
    // The board at bus/slot, or null.
    std::shared_ptr<SimBoard> Find(uint32_t bus, uint32_t slot) const;

    // A find request for this position fails, as a bus scan may see it.
    std::optional<uint32_t> findFailsAt;

private:
    std::vector<std::shared_ptr<SimBoard>> m_boards;
};
