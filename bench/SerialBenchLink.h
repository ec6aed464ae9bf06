#pragma once
// What the serial benchmarks share: a prompter that answers No without a
// word, and a connected serial access object on an emulated 6273 board.

#include <string>
#include <vector>

#include "QuietServices.h"
#include "access/DeviceContext.h"
#include "access/Prompter.h"
#include "access/Sleeper.h"
#include "serial/SerialChipAccess.h"
#include "sim/SimQivApi.h"
#include "sim/monitor/PtyBoard.h"

struct Link {
    Link() : ctx(api, prompter, sleeper), access(ctx) {
        std::string error;
        access.UseLocalBoard(PtyBoard::Create(Chip6273, {}, error));
        ctx.m_pAccess = &access;
        ctx.m_mode = ModeSerial;
    }
    SimQivApi api{SimBus::ForChips(std::vector<ChipType>{})};
    Quiet prompter;
    RealSleeper sleeper;
    DeviceContext ctx;
    CSerialChipAccess access;
};
