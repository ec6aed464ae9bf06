#pragma once
// Chooses the device library backend at start-up: the built-in board
// simulator with --simulate, the Linux sysfs backend otherwise.

#include <memory>

#include "access/QivApi.h"
#include "app/CommandLine.h"

std::unique_ptr<QivApi> MakeBackend(const CommandLine& options);
