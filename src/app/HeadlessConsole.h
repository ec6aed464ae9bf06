#pragma once
// `tarvik --console`: start-up without windows, then the console on the
// standard streams. Message boxes go to standard error, questions take the
// --yes/--no answer.

struct CommandLine;

// Returns the exit status: 1 when a command needed a board and none was
// connected, else 0.
int RunHeadlessConsole(const CommandLine& options);
