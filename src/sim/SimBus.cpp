/*
 * Builds the simulated bus as a list of shared boards in enumeration order, places each board by
 * its index, and finds boards by bus and slot.
 */
#include "sim/SimBus.h"

#include <array>

namespace {

// Two boards to a bus segment, each in a slot of its own.
uint32_t BusOf(size_t index) { return 1 + static_cast<uint32_t>(index / 2); }
// Indexes 0 to 3 give bus 1 slot 4, bus 1 slot 5, bus 2 slot 6 and bus 2 slot 7.
uint32_t SlotOf(size_t index) { return 4 + static_cast<uint32_t>(index); }

}  // namespace

SimBus SimBus::Reference() {
    constexpr std::array<ChipType, 4> kAll{Chip6271, Chip6273, ChipQ620, Chip6275};
    return ForChips(kAll);
}

SimBus SimBus::ForChips(std::span<const ChipType> chips, const std::string& stateDir, const SimStateReport& report) {
    SimBus bus;
    for (size_t i = 0; i < chips.size(); ++i) {
        SimBoardSpec spec = SimBoardSpec::Reference(chips[i], BusOf(i), SlotOf(i));
        spec.stateDir = stateDir;
        spec.stateReport = report;
        bus.Add(spec);
    }
    return bus;
}

SimBoard& SimBus::Add(const SimBoardSpec& spec) {
    // The index passed is the count before the push, which is the board's own position. Shared
    // ownership lets a caller keep a board after the bus is gone.
    m_boards.push_back(std::make_shared<SimBoard>(spec, static_cast<uint32_t>(m_boards.size())));
    return *m_boards.back();
}

std::shared_ptr<SimBoard> SimBus::Find(uint32_t bus, uint32_t slot) const {
    // The first board at the position is returned; Add does not check for another board already
    // there.
    for (const auto& board : m_boards)
        if (board->Bus() == bus && board->Slot() == slot) return board;
    return nullptr;
}
