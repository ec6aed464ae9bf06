#pragma once
// Where the serial access object connects: the device the command line
// names, or a board emulated inside the program.

#include <string>
#include <vector>

#include "access/DeviceContext.h"

// The command line's serial choices: `device` (--serial) replaces the COM
// port's device; otherwise, when `emulatedChips` is not empty (--simulate),
// an emulated board with the first of them that has a resident monitor
// (6271, 6273 or Q620) is started on a pseudo-terminal inside the program
// and serves every connect. False when the emulated board cannot start.
// The emulated board keeps its EEPROM and FLASH under `stateDir` when that is not empty.
bool ConfigureSerialLink(DeviceContext& ctx, const std::string& device, const std::vector<ChipType>& emulatedChips,
                         const std::string& stateDir = {});
