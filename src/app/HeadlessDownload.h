#pragma once
// `tarvik --download FILE --to ram|flash --type ...`: one download without
// windows, through the same workflow as the "Download to IOP" view. The
// message list's lines go to standard output as the view lists them; texts
// shown only in the status line, and the transfer's progress, go to
// standard error (one line rewritten in place on a terminal). Message boxes
// go to standard error, the FLASH warning takes the --yes/--no answer.
// Ctrl-C is the Cancel button; a second one ends the program at once.

struct CommandLine;

// Also `tarvik --read-flash FILE [--offset HEX]`: the view's Read Binary with
// FILE as the saved file.
//
// 0 when the workflow reports "Download Completed Successfully" (or the
// FLASH was written to the file), 130 when Ctrl-C cancelled it, 1 when it
// failed otherwise, 2 when the options do not fit the target and image type.
int RunHeadlessDownload(const CommandLine& options);
