#pragma once
// The maker's reference boards the program recognises, with the settings a
// scanned board of that identity starts with.

#include <cstdint>
#include <span>
#include <string_view>

#include "access/DeviceRecord.h"

struct ReferenceBoard {
    uint16_t deviceId;
    uint16_t vendorId;
    uint32_t chipType;
    uint32_t eepromType;
    uint32_t flashType;
    uint32_t flashBase;
    uint32_t flashAccess;
    uint32_t hasLocalCpu;
    uint32_t bigEndianCpu;
    uint16_t ramImageFormat;
    uint16_t romImageFormat;
    uint32_t boardType;  // 2 to 11

    uint32_t Key() const { return (uint32_t{deviceId} << 16) | vendorId; }
};

std::span<const ReferenceBoard> ReferenceBoards();
const ReferenceBoard* FindReferenceBoard(uint32_t deviceId, uint32_t vendorId);
// Board-type list: 0 "(None)", 1 "Custom Design", 2 to 12 reference designs.
std::span<const std::string_view> BoardTypeNames();
std::string_view BoardTypeName(uint32_t boardType);
// The chip type an entry of the board-type list stands for (ChipNone for
// entries 0, 1 and 12 and anything outside the list).
ChipType ChipOfBoardEntry(uint32_t entry);
// Sets the preset fields of `record` from `board`.
void ApplyPresets(const ReferenceBoard& board, DeviceRecord& record);
