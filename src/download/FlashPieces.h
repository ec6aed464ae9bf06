#pragma once
// Long FLASH transfers go in pieces of 4 KB: before each piece the view
// handles its pending events, Cancel is honoured and the status line and
// progress show how far the transfer has come.

#include <cstdint>
#include <functional>

#include "serial/TransferStatus.h"

constexpr uint32_t kFlashPieceBytes = 0x1000;
constexpr const char* kReadingFlashStatus = "Reading Flash: %dk of %dK";

// Handles pending events; true, after saying "*** User Cancelled ***", when
// the user has cancelled.
bool UserCancelled(TransferStatus& status);

// Calls `piece(done, bytes)` for consecutive pieces of `total` bytes, with
// the status line `statusFormat` ("... %dk of %dK") shown before each. False
// when a piece fails or the user cancels.
bool TransferInPieces(TransferStatus& status, uint32_t total, const char* statusFormat,
                      const std::function<bool(uint32_t done, uint32_t bytes)>& piece);
