#pragma once
// Runs the program with its main window until the window closes.

#include "app/CommandLine.h"

int RunGui(int argc, char** argv, const CommandLine& options);
