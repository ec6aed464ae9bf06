#pragma once
// An application on a fake bus with a scripted prompter, started without a
// properties file.

#include <memory>
#include <string>
#include <vector>

#include "FakeBoards.h"
#include "app/TarvikApp.h"
#include "support/ScriptedPrompter.h"

struct AppFixture {
    explicit AppFixture(std::vector<FakeBoardsApi::Board> boards = {}) {
        auto api = std::make_unique<FakeBoardsApi>(std::move(boards));
        fakeApi = api.get();
        app = std::make_unique<CTarvikApp>(std::move(api), prompter, std::make_unique<RecordingSleeper>());
    }

    // Scans the bus; the properties file does not exist.
    int Start() { return app->Startup("/nonexistent/Tarvik.qiv"); }

    DeviceContext& Ctx() { return app->Context(); }

    static std::vector<FakeBoardsApi::Board> FourBoards() {
        return {FakeBoardsApi::MakeBoard(Chip6273, 0xA273, 3), FakeBoardsApi::MakeBoard(Chip6271, 0xA271, 4),
                FakeBoardsApi::MakeBoard(ChipQ620, 0xA620, 5), FakeBoardsApi::MakeBoard(Chip6275, 0xA275, 6)};
    }

    ScriptedPrompter prompter;
    FakeBoardsApi* fakeApi = nullptr;
    std::unique_ptr<CTarvikApp> app;
};
