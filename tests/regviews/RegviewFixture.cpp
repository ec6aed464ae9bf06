/*
 * Starts the application on one simulated chip behind the recording library, opens register views,
 * and reads and writes the simulator directly. Direct accesses through `sim` bypass the recorder,
 * so they never show in Calls().
 */
#include "RegviewFixture.h"

#include <cstdio>

RegviewFixture::RegviewFixture(ChipType chip) {
    const std::vector<ChipType> chips{chip};
    ownedSim = std::make_unique<FlakySimQivApi>(SimBus::ForChips(chips));
    sim = ownedSim.get();
    auto recording = std::make_unique<RecordingQivApi>(*sim);
    recorder = recording.get();
    app = std::make_unique<CTarvikApp>(std::move(recording), prompter, std::make_unique<RecordingSleeper>());
    app->Startup("/nonexistent/Tarvik.qiv");
    // Anything prompted during start-up is dropped, so tests see only the prompts their own
    // actions cause.
    prompter.Clear();
}

void RegviewFixture::Open(int viewNumber) {
    const RegisterGroup* group = FindRegisterGroup(viewNumber);
    ASSERT_NE(group, nullptr);
    model = std::make_unique<RegisterViewModel>(*group, app->Context());
    protocol = MakeViewProtocol(*model);
    ASSERT_TRUE(model->Load());
    model->Display();
    // The opening load's reads are forgotten, so each test's Calls() starts empty.
    ForgetCalls();
}

size_t RegviewFixture::RowOf(std::string_view label, size_t nth) const {
    for (size_t row = 0; row < model->RowCount(); ++row)
        if (model->Row(row).label == label && nth-- == 0) return row;
    ADD_FAILURE() << "no row " << label;
    return 0;
}

uint32_t RegviewFixture::Register(uint32_t offset) {
    int status = 0;
    return sim->QivRegisterRead(app->Context().m_hDevice, offset, &status);
}

void RegviewFixture::SetRegister(uint32_t offset, uint32_t value) {
    sim->QivRegisterWrite(app->Context().m_hDevice, offset, value);
}

std::string RegviewFixture::ConfigCall(std::string_view name, std::string_view rest) {
    char location[16];
    // Bus and slot are printed as two-digit uppercase hex, for example bus 0 and slot 3 give "00,
    // 03".
    std::snprintf(location, sizeof location, "%02X, %02X", Board().Bus(), Board().Slot());
    return std::string(name) + "(" + location + ", " + std::string(rest) + ")";
}
