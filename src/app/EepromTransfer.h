#pragma once
// `tarvik --eeprom-read FILE` and `--eeprom-write FILE`: start-up without
// windows (connecting over --serial when given), then the current device's
// EEPROM through the EEPROM utility's model, with its checks and messages.
// Messages go to standard error; questions take the --yes/--no answer.
// A write is read back and compared.

struct CommandLine;

// Returns the exit status: 0 done, 1 when the transfer failed or the
// read-back differs.
int RunEepromTransfer(const CommandLine& options);
