#pragma once
// The conversion step of a download: a program file of any image type to the
// compressed binary, with the download view's message line on failure.

#include <cstdint>
#include <span>
#include <string>

#include "access/ChipTypes.h"
#include "download/CompressedImage.h"
#include "download/ImageOutcome.h"

enum class DownloadTarget { Ram = 1, Flash = 2 };

// Where the dispatcher's message lines go; the download view adds them to its
// message list.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void AddMessage(const std::string& text) = 0;
};

struct ConvertRequest {
    ImageFormat format = ImageNone;
    DownloadTarget target = DownloadTarget::Ram;
    uint32_t loadAddress = 0;  // binary images only
    bool bigEndian = false;    // header word order of S-record and binary images
};

// On failure adds the one summary line for the image type to messages and
// returns the converter's reason. S-records for FLASH get their addresses
// reduced to the FLASH window.
ImageOutcome<CompressedImage> ConvertImage(std::span<const uint8_t> file, const ConvertRequest& request,
                                           MessageSink& messages);
