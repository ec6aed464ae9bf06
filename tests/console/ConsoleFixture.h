#pragma once
// A console on the simulated bus, typed into as a user would, with the
// console's text collected row by row as the headless console prints it.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/TarvikApp.h"
#include "console/ConsoleSession.h"
#include "sim/SimQivApi.h"
#include "support/ScriptedPrompter.h"

// Pacing between command runs without the wait. While held, every wait
// blocks until the test permits it, so a test can act between two runs.
class TestPacing : public Sleeper {
public:
    void SleepMs(unsigned milliseconds) override;
    void Hold();
    void Release();  // lets every wait through from now on
    void Permit(size_t waits);
    void WaitForWaits(size_t count);
    std::vector<unsigned> Waits();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<unsigned> m_waits;
    bool m_held = false;
    size_t m_permits = 0;
};

class ConsoleFixture : public ::testing::Test, public GridObserver {
protected:
    ConsoleFixture() : ConsoleFixture({Chip6271}) {}
    explicit ConsoleFixture(std::vector<ChipType> chips);
    ~ConsoleFixture() override;

    // Types every character (a newline as Enter), each once the console
    // would take it, and waits for the console to be ready again. Returns
    // the rows written meanwhile, the cursor row last.
    std::vector<std::string> Type(const std::string& keys);
    // Every row written so far, the cursor row last.
    std::vector<std::string> Transcript();
    // Types `line` and Enter.
    std::vector<std::string> Run(const std::string& line) { return Type(line + "\n"); }

    SimBoard& Board() { return sim->Bus().Board(0); }
    DeviceContext& Ctx() { return app.Context(); }
    // Host address of a console variable.
    uint32_t Variable(const std::string& name);
    // The board's RAM behind s0, by local address.
    void SetRam(uint32_t address, std::initializer_list<uint8_t> bytes);
    uint8_t Ram(uint32_t address);

    void RowLeft(std::string_view text) override;

    ScriptedPrompter prompter;
    SimQivApi* sim;
    CTarvikApp app;
    TestPacing pacing;
    std::atomic<bool> closeRequested{false};
    // Called on the writing thread for every row left, after it is recorded.
    std::function<void(std::string_view)> onRow;
    std::unique_ptr<ConsoleSession> console;

private:
    std::mutex m_rowsLock;
    std::vector<std::string> m_rows;
};

// Lines of a text as the console shows them: split at '\r'.
std::vector<std::string> Lines(const std::string& text);
