#pragma once
// The command line of tarvik-image: a command, an input file and options.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "access/ChipTypes.h"

enum class ImageCommand { Info, Flatten, Compress };

struct ImageOptions {
    ImageCommand command = ImageCommand::Info;
    std::string input;
    std::string output;
    std::optional<ImageFormat> format;  // detected from the contents when absent
    uint32_t loadAddress = 0;
    bool bigEndian = false;
    bool fixed512k = false;
    bool flash = false;
};

struct UsageError {
    std::string message;
};

struct HelpRequest {
    std::optional<ImageCommand> command;  // help on one command, or on the program
};

// The parsed options, a request for help, or what is wrong with the command line.
std::variant<ImageOptions, HelpRequest, UsageError> ParseImageCommandLine(int argc, const char* const* argv);

// The help text of a command, or of the program without one.
std::string ImageUsage(std::optional<ImageCommand> command);
