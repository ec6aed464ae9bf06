#pragma once
// What the monitor does with a download: the request the host left in the
// mailboxes before the reset, and the compressed binary unpacked record by
// record into the board's RAM.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sim/SimLocalBus.h"

struct DownloadRequest {
    enum class Target { Ram, Flash };
    Target target = Target::Ram;
    uint32_t argument = 0;  // entry point (RAM) or FLASH offset
    uint32_t length = 0;    // FLASH: length of the image's first record
};

// The request in mailbox B with its arguments; nothing for any other value.
std::optional<DownloadRequest> DownloadRequestFrom(uint32_t request, uint32_t argument, uint32_t length);

struct UnpackedImage {
    size_t bytes = 0;
    size_t records = 0;
    uint32_t lowest = 0;
    uint32_t highest = 0;  // last byte written
};

// Writes every record of the image into RAM (local addresses below
// `ramSize`). The header words may come in either order and records may be
// padded to 4 bytes, as the host's converters make them: the first layout
// whose records all fit in RAM wins. Nothing is written when none does.
std::optional<UnpackedImage> UnpackImage(std::span<const uint8_t> image, SimLocalBus& bus, uint32_t ramSize);
