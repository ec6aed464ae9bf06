// S-record text from untrusted bytes, for RAM and for FLASH, both orders.
#include "FuzzChecks.h"
#include "download/ImageFormatDetect.h"
#include "download/SrecImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> text(data, size);
    for (bool bigEndian : {false, true}) {
        auto image = ConvertSrec(text, bigEndian);
        CheckImage(image);
        if (image) CheckImage(PrepareSrecForFlash(std::move(image.Value())));
    }
    (void)DetectImageFormat(text);
    return 0;
}
