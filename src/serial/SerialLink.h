#pragma once
// How the program sets up its one serial access object: installed into the
// device context when the application object is made; the terminal pane's
// hooks onto it.

#include <functional>

#include "access/DeviceContext.h"
#include "serial/SerialChipAccess.h"

// Makes a serial access object the context's serial access; closing the
// serial link closes its port.
CSerialChipAccess& InstallSerialAccess(DeviceContext& ctx);
// The installed serial access object, or null.
CSerialChipAccess* SerialAccessOf(DeviceContext& ctx);
// Serial mode, and the current access object's device hung up; views name this instead of blaming
// the address they could not reach.
bool SerialLinkLost(const DeviceContext& ctx);
constexpr const char* kSerialLinkLostText = "The serial link to the board is lost";

// The terminal pane's two hooks: each typed key goes to the port as one
// byte; the pane (or none) becomes the reader's text sink.
std::function<void(char key)> TerminalKeyOutput(DeviceContext& ctx);
std::function<void(TextSink* pane)> TerminalReaderAttachment(DeviceContext& ctx);
