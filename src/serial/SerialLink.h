#pragma once
// How the program sets up its one serial access object: installed into the
// device context when the application object is made, then pointed at the
// device the command line names or at an emulated board.

#include <functional>
#include <string>
#include <vector>

#include "access/DeviceContext.h"
#include "serial/SerialChipAccess.h"

// Makes a serial access object the context's serial access; closing the
// serial link closes its port.
CSerialChipAccess& InstallSerialAccess(DeviceContext& ctx);
// The installed serial access object, or null.
CSerialChipAccess* SerialAccessOf(DeviceContext& ctx);

// The command line's serial choices: `device` (--serial) replaces the COM
// port's device; otherwise, when `emulatedChips` is not empty (--simulate),
// an emulated board with the first of them that has a resident monitor
// (6271, 6273 or Q620) is started on a pseudo-terminal inside the program
// and serves every connect. False when the emulated board cannot start.
bool ConfigureSerialLink(DeviceContext& ctx, const std::string& device, const std::vector<ChipType>& emulatedChips);

// The terminal pane's two hooks: each typed key goes to the port as one
// byte; the pane (or none) becomes the reader's text sink.
std::function<void(char key)> TerminalKeyOutput(DeviceContext& ctx);
std::function<void(TextSink* pane)> TerminalReaderAttachment(DeviceContext& ctx);
