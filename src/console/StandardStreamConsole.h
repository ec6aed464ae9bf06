#pragma once
// The console without windows: every character read from standard input is
// typed into the console as into its pane; standard output receives the
// console's rows as the cursor leaves them, and the cursor row at the end.
// End of input ends the console as "quit" does. Input typed while a command
// repeats stops the repeat; Ctrl-C (from `interrupts`) stops the running
// command, and a second one ends the program.

class DeviceContext;
class InterruptSignal;

// False when a command that needs the board found none connected, so that
// a script learns that its commands did not reach a board.
bool ServeConsoleOnStandardStreams(DeviceContext& ctx, InterruptSignal& interrupts);
