#pragma once
// Runs the program with its main window until the window closes.

#include "app/CommandLine.h"

int RunGui(int argc, char** argv, const CommandLine& options);

// Names the program to Qt and the desktop. Window titles stay the program's
// own texts: the desktop knows the program by its desktop file instead of a
// display name appended to every title.
void IdentifyApplication();
