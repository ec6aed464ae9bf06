#pragma once
// A serial access object connected over a real pty pair to an emulated
// board, with a scripted prompter and a recording sleeper (the protocol's
// delays and recovery pauses are recorded, not slept; its reply waits are
// real and can be shortened).

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "access/DeviceContext.h"
#include "serial/SerialChipAccess.h"
#include "sim/monitor/PtyBoard.h"
#include "support/NullQivApi.h"
#include "support/ScriptedPrompter.h"

class EmulatedBoard {
public:
    explicit EmulatedBoard(ChipType chip, const MonitorOptions& options = {}, const ProtocolTiming& timing = {})
        : ctx(api, prompter, sleeper), access(ctx) {
        std::string error;
        pty = PtyBoard::Create(chip, options, error);
        if (!pty) throw std::runtime_error(error);
        board = pty.get();
        access.SetDeviceOverride(pty->DevicePath());
        access.Link().SetTiming(timing);
    }

    // The board goes away as a killed board program's does: the host's
    // line hangs up while it is open.
    void Unplug() {
        board = nullptr;
        pty.reset();
    }

    BoardMonitor& Monitor() { return board->Monitor(); }
    SimBoard& Sim() { return board->Monitor().Board(); }

    // Waits (briefly, in small steps) until the board has received `count`
    // frames, for commands that await no reply; returns them.
    std::vector<std::string> FramesOnceThereAre(size_t count) {
        for (int i = 0; i < 200 && Monitor().Frames().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Monitor().Frames();
    }

    std::unique_ptr<PtyBoard> pty;  // outlives the access object, which closes the line first
    NullQivApi api;
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx;
    CSerialChipAccess access;
    PtyBoard* board = nullptr;
};
