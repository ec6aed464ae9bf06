#pragma once
// Bus scan, chip recognition and opening a scanned device by position.

#include <cstddef>

#include "access/DeviceContext.h"

// Enumerates every device, recognises each chip and opens device 0. Returns
// 1 when at least one device was found and opened.
int ScanBus(DeviceContext& ctx);

// Opens the scanned device at `index` and makes it current. Returns 1 on success.
int OpenDevice(DeviceContext& ctx, size_t index);

// Identifies the chip of `record` by opening it and reading its
// identification registers; sets record.chipType. Returns 1 when recognised.
// The device handle stays open in ctx.m_hDevice until the next recognition or
// OpenDevice closes it.
int RecogniseChip(DeviceContext& ctx, DeviceRecord& record);
