#pragma once
// What the console writes when a unit or register could not be reached.

#include <string_view>

// The board did not answer, answered with something that is not a value,
// or the serial link is lost.
constexpr std::string_view kReadError = "Read Error!";
constexpr std::string_view kWriteError = "Write Error!";
// A command that needs the board was typed while none is connected (no PCI
// device, or the serial connect failed).
constexpr std::string_view kNoBoard = "No board is connected!";
