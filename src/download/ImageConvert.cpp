/*
 * Turns a program file into the compressed binary by sending it to the COFF, ELF, binary or
 * S-record converter that the request names. Each converter's outcome passes through Reported.
 * Reported adds the one summary line for that image type to the sink only when the outcome failed,
 * and returns the outcome unchanged, so the caller still gets the converter's own reason.
 * S-records bound for FLASH take a second, separately reported step.
 */
#include "download/ImageConvert.h"

#include "download/CoffImage.h"
#include "download/ElfImage.h"
#include "download/SrecImage.h"

namespace {

ImageOutcome<CompressedImage> Reported(ImageOutcome<CompressedImage> outcome, const char* failureLine,
                                       MessageSink& messages) {
    if (!outcome) messages.AddMessage(failureLine);
    return outcome;
}

ImageOutcome<CompressedImage> ConvertSrecFor(std::span<const uint8_t> file, const ConvertRequest& request,
                                             MessageSink& messages) {
    auto image =
        Reported(ConvertSrec(file, request.bigEndian), "ERROR: S-Record to Binary conversion failed", messages);
    // A failed conversion comes back here already reported, and a RAM target needs no FLASH
    // preparation. So only a successful S-record conversion for FLASH reaches the second step.
    if (!image || request.target != DownloadTarget::Flash) return image;
    return Reported(PrepareSrecForFlash(std::move(image.Value())),
                    "ERROR: Unable to prepare SRecord File for FLASH download.", messages);
}

}  // namespace

ImageOutcome<CompressedImage> ConvertImage(std::span<const uint8_t> file, const ConvertRequest& request,
                                           MessageSink& messages) {
    // An empty file is refused before any converter sees it, with its own line and reason rather
    // than a per-type line.
    if (file.empty()) {
        messages.AddMessage("ERROR: Input buffer is empty");
        return ImageFailure("the file is empty");
    }
    switch (request.format) {
        case ImageCoff:
            return Reported(ConvertCoff(file),
                            "ERROR: COFF to Binary conversion failed  File is probably not a supported COFF format.",
                            messages);
        case ImageElf:
            return Reported(ConvertElf(file),
                            "ERROR: ELF to Binary conversion failed.  File may not be a supported ELF format.",
                            messages);
        case ImageBinary:
            return Reported(WrapBinary(file, request.loadAddress, request.bigEndian),
                            "ERROR: Binary to Compressed Binary conversion failed", messages);
        case ImageSrec: return ConvertSrecFor(file, request, messages);
        case ImageNone: break;
    }
    // ImageNone, like any value the switch does not list, breaks out to here and asks for a type.
    messages.AddMessage("ERROR: Please select image type");
    return ImageFailure("no image type was chosen");
}
