#pragma once
// `tarvik --registers[=N]`: start-up without windows (connecting over
// --serial when given), then the current chip's register views as text on
// standard output, in menu order, or view number N alone; with --bits each
// register that has a detail dialog is followed by that dialog's fields. A view that
// cannot be read leaves the access layer's message on standard error.

struct CommandLine;

// Returns the exit status: 0, or 1 when no view could be printed as asked.
int RunRegisterListing(const CommandLine& options);
