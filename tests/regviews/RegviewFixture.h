#pragma once
// A register view on the simulated bus in PCI mode: the application started
// on one simulated chip behind the recording device library, so a test can
// assert the exact library calls a view's action makes. Writes can be made
// to fail at chosen offsets.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/TarvikApp.h"
#include "regviews/RegisterViewModel.h"
#include "regviews/ViewProtocol.h"
#include "support/RecordingQivApi.h"
#include "sim/SimQivApi.h"
#include "support/ScriptedPrompter.h"

// The simulator with register writes that fail at the offsets in `failWrites`.
class FlakySimQivApi : public SimQivApi {
public:
    using SimQivApi::SimQivApi;
    int QivRegisterWrite(QivHandle handle, uint32_t offset, uint32_t value) override {
        if (failWrites.count(offset)) return 0;
        return SimQivApi::QivRegisterWrite(handle, offset, value);
    }
    std::set<uint32_t> failWrites;
};

class RegviewFixture : public ::testing::Test {
protected:
    explicit RegviewFixture(ChipType chip);

    // A view of the group, loaded and displayed as when it opens; the calls so far are forgotten.
    void Open(int viewNumber);
    std::vector<std::string> Calls() const { return recorder->Calls(); }
    void ForgetCalls() { recorder->Clear(); }
    size_t RowOf(std::string_view label, size_t nth = 0) const;
    uint32_t Register(uint32_t offset);
    void SetRegister(uint32_t offset, uint32_t value);
    // The simulated board behind the view, to set up and inspect directly.
    SimBoard& Board() { return sim->Bus().Board(0); }
    SimConfigSpace& Config() { return Board().Chip().Config(); }
    // A configuration call as the recording library lists it: "Name(bus, slot, rest)".
    std::string ConfigCall(std::string_view name, std::string_view rest);

    ScriptedPrompter prompter;
    std::unique_ptr<FlakySimQivApi> ownedSim;  // outlives the application using it
    FlakySimQivApi* sim = nullptr;
    RecordingQivApi* recorder = nullptr;
    std::unique_ptr<CTarvikApp> app;
    std::unique_ptr<RegisterViewModel> model;
    std::unique_ptr<ViewProtocol> protocol;
};
