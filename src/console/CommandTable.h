#pragma once
// The console's commands: one table that the engine dispatches from and the
// help command reads. Names are matched exactly, after the engine has
// lower-cased the line.

#include <span>
#include <string>
#include <string_view>

struct CommandContext;

// What the engine does around a command's runs.
enum class CommandKind {
    Plain,
    Display,  // the display-running flag is set while it writes
    Enter,    // may leave interactive entry running instead of a prompt
    Quit,     // asks the window to close; never repeated
    Repeat,   // "r": applies to the command before it, runs nothing itself
};

// tokens: the command word and its arguments; width: 1, 2 or 4 bytes for
// the b, w and l forms.
using CommandHandler = void (*)(CommandContext& ctx, std::span<const std::string> tokens, int width);

struct CommandSpec {
    std::string_view name;
    CommandHandler handler;  // null for "r"
    int width;
    CommandKind kind;
    std::string_view help;    // empty: not listed by help
    bool needsBoard = false;  // reaches the board's memory, ports or registers
};

const CommandSpec* FindCommand(std::string_view name);
// The help of a listed command, or null.
const CommandSpec* FindHelp(std::string_view name);
