#pragma once
// How the engine reads a typed line: trimmed and lower-cased, blanks around
// the first '+' removed, cut at ';' into commands and each command at
// blanks, commas and newlines into at most ten tokens; then, per command,
// whether and how often it repeats ("db 0 r 3", "db 0; r 3", "db 0; r").

#include <string>
#include <string_view>
#include <vector>

constexpr size_t kMaxTokens = 10;
constexpr int kNoCount = -1;

struct CommandPlan {
    std::vector<std::string> tokens;  // what the handler receives, command word first
    bool isRepeatCommand = false;     // an "r" command: already applied to the command before it
    bool hasRepeatArguments = false;  // the "r" command had a count (or more)
    bool repeat = false;
    int count = kNoCount;  // runs wanted when repeating; kNoCount: until a key is pressed
};

// The line as the engine runs it.
std::string PrepareLine(std::string_view line);
// Empty when the line holds no command.
std::vector<CommandPlan> PlanLine(std::string_view line);
// A decimal count from the token's leading sign and digits; 0 without digits.
int ParseCount(std::string_view token);
