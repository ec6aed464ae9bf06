#pragma once
// Serial mode on an emulated board over a pty that the test can take away,
// as a board switched off or a cable pulled while connected.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "access/DeviceContext.h"
#include "serial/SerialChipAccess.h"
#include "sim/monitor/PtyBoard.h"
#include "support/NullQivApi.h"
#include "support/ScriptedPrompter.h"

class LosableBoard {
public:
    explicit LosableBoard(ChipType chip = Chip6273) : ctx(api, prompter, sleeper), access(ctx) {
        std::string error;
        pty = PtyBoard::Create(chip, {}, error);
        if (!pty) throw std::runtime_error(error);
        access.SetDeviceOverride(pty->DevicePath());
        if (access.Connect() != 1) throw std::runtime_error("the emulated board did not connect");
        ctx.m_pAccess = &access;
        ctx.m_mode = ModeSerial;
    }
    // Ends the board; true once the host has seen the hang-up.
    bool Lose() {
        pty.reset();
        for (int i = 0; i < 400 && !access.IsLost(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return access.IsLost();
    }

    NullQivApi api;
    ScriptedPrompter prompter;
    RecordingSleeper sleeper;
    DeviceContext ctx;
    CSerialChipAccess access;
    std::unique_ptr<PtyBoard> pty;
};
