#pragma once
// The command line of tarvik-board.

#include <optional>
#include <string>
#include <vector>

#include "sim/monitor/BoardMonitor.h"

struct BoardCommandLine {
    ChipType chip = ChipNone;
    std::string link;  // a symlink to the pty's device, or empty
    MonitorOptions monitor;
    bool help = false;
};

struct BoardCommandLineResult {
    std::optional<BoardCommandLine> options;  // nothing: a usage error
    std::string error;
};

BoardCommandLineResult ParseBoardCommandLine(const std::vector<std::string>& args);
std::string BoardUsageText();
