#pragma once
// How a program file becomes what the board is sent, by communication mode
// and image type: the compressed binary for the serial link, a flat image
// (or, for binary files, the file itself) for the PCI bus.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "access/DeviceRecord.h"
#include "download/ImageConvert.h"

struct PreparedImage {
    std::vector<uint8_t> bytes;
    uint32_t loadAddress = 0;
    std::optional<uint32_t> entryPoint;  // set by images that carry one
};

struct PlanRequest {
    CommMode mode = ModeNone;
    ImageFormat format = ImageNone;
    DownloadTarget target = DownloadTarget::Ram;
    uint32_t loadAddress = 0;
    bool bigEndian = false;
};

// The reason when a step fails; a failing conversion has then added its
// line. An image that holds no byte to load is refused too: there is
// nothing to download.
ImageOutcome<PreparedImage> PrepareImage(std::vector<uint8_t> file, const PlanRequest& request, MessageSink& messages);
