#pragma once
// Handlers of the monitor commands (see CommandTable for their words).

#include <span>
#include <string>

struct CommandContext;

using Tokens = std::span<const std::string>;

void DisplayMemory(CommandContext& ctx, Tokens tokens, int width);  // db, dw, dl
void EnterMemory(CommandContext& ctx, Tokens tokens, int width);    // eb, ew, el
void InputPorts(CommandContext& ctx, Tokens tokens, int width);     // ib, iw, il
void OutputPort(CommandContext& ctx, Tokens tokens, int width);     // ob, ow, ol
void LocalRegister(CommandContext& ctx, Tokens tokens, int width);  // reg
void PciRegister(CommandContext& ctx, Tokens tokens, int width);    // pci
void ListVariables(CommandContext& ctx, Tokens tokens, int width);  // vars
void ReportVersion(CommandContext& ctx, Tokens tokens, int width);  // ver, version
void ShowHelp(CommandContext& ctx, Tokens tokens, int width);       // help, ?
void QuitConsole(CommandContext& ctx, Tokens tokens, int width);    // quit
