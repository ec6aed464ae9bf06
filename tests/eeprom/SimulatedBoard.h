/*
 * Builds the application in PCI mode over a simulated bus holding just the one given chip, so
 * EEPROM tests can reach the app's device context and the simulated chip behind it. The raw API
 * pointer is taken before ownership moves into the app. Startup runs against a path under
 * /nonexistent, and the prompter is cleared afterwards so tests see only their own prompts.
 */
#pragma once
// The application started in PCI mode on one simulated board, for the
// EEPROM utility's tests.

#include <memory>
#include <vector>

#include "app/TarvikApp.h"
#include "sim/SimQivApi.h"
#include "support/ScriptedPrompter.h"

class SimulatedBoard {
public:
    explicit SimulatedBoard(ChipType chip) {
        const std::vector<ChipType> chips{chip};
        auto api = std::make_unique<SimQivApi>(SimBus::ForChips(chips));
        sim = api.get();
        app = std::make_unique<CTarvikApp>(std::move(api), prompter, std::make_unique<RecordingSleeper>());
        app->Startup("/nonexistent/Tarvik.qiv");
        prompter.Clear();
    }
    DeviceContext& Ctx() { return app->Context(); }
    SimChip& Chip() { return sim->Bus().Board(0).Chip(); }

    ScriptedPrompter prompter;
    SimQivApi* sim = nullptr;
    std::unique_ptr<CTarvikApp> app;
};
