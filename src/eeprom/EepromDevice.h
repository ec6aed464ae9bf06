#pragma once
// The current device's EEPROM through the access object: the image travels
// in file form in PCI mode and in serial transfer form in serial mode. The
// access object reports its own failures; the views add theirs.

#include <optional>
#include <string>

#include "access/DeviceContext.h"
#include "eeprom/EepromImage.h"

// The image of the current device's chip, or nothing when the read failed.
std::optional<EepromImage> ReadDeviceEeprom(DeviceContext& ctx);
// True when the device took the image (of the chip's size).
bool WriteDeviceEeprom(DeviceContext& ctx, const EepromImage& image);

// Where `read` first differs from `wrote`, as the chip counts byte offsets:
// "EEPROM offset 1Dh reads 00FF where 0000 was written (word 14)"; empty
// when they are equal.
std::string EepromDifference(const EepromImage& wrote, const EepromImage& read);

// What the view of `chip` adds after a failed read: the 6271's plain
// message, the 6273's revision-dependent one (plain in serial mode, where
// no PCI device is open to ask); empty for the others.
std::string EepromReadFailureMessage(DeviceContext& ctx, ChipType chip);
