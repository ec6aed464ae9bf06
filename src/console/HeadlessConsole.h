#pragma once
// `tarvik --console`: start-up without windows, then the console driven from
// standard input. Every character read is typed into the console as into its
// pane; standard output receives the console's rows as the cursor leaves
// them, and the cursor row at the end. Message boxes go to standard error,
// questions take the --yes/--no answer. End of input ends the program as
// "quit" does.

struct CommandLine;

// Returns the exit status.
int RunHeadlessConsole(const CommandLine& options);
