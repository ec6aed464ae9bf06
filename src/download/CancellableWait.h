#pragma once
// Pauses of the download paths that the user can cut short: the pause is
// slept in slices, and before each the view handles its events and looks
// at Cancel, so that Cancel (or Ctrl-C) is honoured within one slice rather
// than after the whole pause.

#include "access/Sleeper.h"
#include "serial/TransferStatus.h"

constexpr unsigned kCancelSliceMs = 50;

// Sleeps `milliseconds`; true, after "*** User Cancelled ***", when the user
// cancelled before or during the pause.
bool CancelledDuring(TransferStatus& status, Sleeper& sleeper, unsigned milliseconds);
