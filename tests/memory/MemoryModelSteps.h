#pragma once
// Steps both memory-window test fixtures take on a simulated board's RAM and
// on the window model, whatever the link to the board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory/MemoryWindowModel.h"
#include "sim/SimBoard.h"

// Each of the first `count` RAM bytes holds the low byte of its address.
inline void FillRamWithAddressBytes(SimBoard& board, uint32_t count) {
    auto lock = board.Lock();
    for (uint32_t at = 0; at < count; ++at) board.Ram().SetByte(at, static_cast<uint8_t>(at));
}

inline std::vector<uint8_t> RamBytes(SimBoard& board, uint32_t address, size_t count) {
    auto lock = board.Lock();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) bytes.push_back(board.Ram().Byte(address + static_cast<uint32_t>(i)));
    return bytes;
}

inline void ReadBlockAt(MemoryWindowModel& model, const std::string& offset, int width) {
    model.SetOffsetText(offset);
    model.SetWidth(width);
    ASSERT_TRUE(model.ReadBlock());
}
