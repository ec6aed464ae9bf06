#pragma once
// Chooses the device library backend at start-up: the built-in board
// simulator with --simulate, the Linux sysfs backend otherwise.

#include <memory>
#include <string>

#include "access/QivApi.h"
#include "app/CommandLine.h"

std::unique_ptr<QivApi> MakeBackend(const CommandLine& options);

// Where the simulated boards' notes about their state folder go (a refused
// state file, state that could not be kept): the standard error, as the
// program's other complaints about its command line.
void ReportSimState(const std::string& message);
