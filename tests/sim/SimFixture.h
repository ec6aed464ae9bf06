#pragma once
// Shared by the simulator tests. A simulated library over the reference bus (6271, 6273, Q620, 6275) with
// a device opened by board position.

#include <gtest/gtest.h>

#include <string>

#include "sim/SimQivApi.h"

// Names the instances of a test parameterised by a case with a `chip` field.
template <typename Case>
std::string ChipCaseName(const ::testing::TestParamInfo<Case>& info) {
    return "Chip" + std::string(ChipInfoFor(info.param.chip)->simName);
}

class SimFixture : public ::testing::Test {
protected:
    static constexpr size_t k6271 = 0, k6273 = 1, kQ620 = 2, k6275 = 3;

    QivHandle Open(size_t board) {
        SimBoard& b = api.Bus().Board(board);
        QivLocation location;
        location.busNumber = b.Bus();
        location.slotNumber = b.Slot();
        QivHandle handle = nullptr;
        EXPECT_EQ(api.QivPciDeviceOpen(location, handle), kQivSuccess);
        return handle;
    }

    SimChip& Chip(size_t board) { return api.Bus().Board(board).Chip(); }

    SimQivApi api;
};
