// "IBM ELF" images from untrusted bytes.
#include "FuzzChecks.h"
#include "download/ElfImage.h"
#include "download/ImageFormatDetect.h"

// Every input goes to the ELF converter, and its result, accepted or refused, is handed to
// CheckImage.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    CheckImage(ConvertElf(file));
    (void)DetectImageFormat(file);
    return 0;
}
