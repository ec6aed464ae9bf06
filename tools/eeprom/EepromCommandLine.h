#pragma once
// The command line of tarvik-eeprom: a command, the chip, the image file and
// for "set" the changes, each EEPROM offset (hex) = value.

#include <optional>
#include <string>
#include <vector>

#include "access/ChipTypes.h"

enum class EepromCommand { Show, Set };

struct EepromChange {
    std::string offsetText;
    std::string valueText;
};

struct EepromCommandLine {
    EepromCommand command = EepromCommand::Show;
    ChipType chip = ChipNone;
    std::string file;
    std::vector<EepromChange> changes;
    bool force = false;  // set: rewrite a file whose size is not the chip's image size
    bool help = false;
    std::optional<EepromCommand> helpCommand;  // --help after a command
};

struct EepromCommandLineResult {
    std::optional<EepromCommandLine> options;  // nothing: a usage error
    std::string error;
};

EepromCommandLineResult ParseEepromCommandLine(const std::vector<std::string>& args);
// The general usage, or one command's.
std::string EepromUsage(std::optional<EepromCommand> command);
