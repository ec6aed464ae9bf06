#pragma once
// The CRC-32 of zip and Ethernet (reflected, polynomial EDB88320h), so a
// verified range can be checked against what other tools print.

#include <cstdint>
#include <span>

uint32_t Crc32(std::span<const uint8_t> bytes);
