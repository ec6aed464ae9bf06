/*
 * Runs one tarvik-image command. Load reads the input, takes its format from --format or detects
 * it from the bytes, and converts it into a compressed image; Info, Flatten or Compress then work
 * on that result. Each fault is printed once on stderr, prefixed by the file it concerns, and
 * becomes exit status 1. --flash changes only the conversion target, --fixed512k only the flat
 * image's extent.
 */
#include "ImageCommands.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "WholeFile.h"
#include "access/WholeFileIo.h"
#include "download/FlatImage.h"
#include "download/ImageConvert.h"
#include "download/ImageFormatDetect.h"

namespace {

constexpr int kFailed = 1;

// The dispatcher's summary lines are for the download view; the tool reports
// the converter's own reason, which names the fault.
class DiscardedMessages : public MessageSink {
public:
    // The converter's messages are dropped; its faults still reach the tool through the returned
    // ImageError.
    void AddMessage(const std::string&) override {}
};

int Fail(const std::string& file, const ImageError& error) {
    // A nonzero line is appended as file:line; zero means the fault has no line, so only the file
    // is named.
    const std::string where = error.line ? file + ":" + std::to_string(error.line) : file;
    std::fprintf(stderr, "tarvik-image: %s: %s\n", where.c_str(), error.reason.c_str());
    return kFailed;
}

int Fail(const std::string& file, const std::string& reason) { return Fail(file, ImageFailure(reason)); }

struct LoadedImage {
    ImageFormat format = ImageNone;
    CompressedImage image;
};

ImageOutcome<LoadedImage> Load(const ImageOptions& options) {
    InputFile input;
    if (auto fault = input.Open(options.input)) return ImageFailure(*fault);
    // The span points into input, so it is used only within this function while input is open.
    const std::span<const uint8_t> file = input.Bytes();
    if (file.empty()) return ImageFailure("the file is empty");
    ImageFormat format = options.format.value_or(ImageNone);
    if (!options.format) {
        auto detected = DetectImageFormat(file);
        // The detector's own reason is kept and the hint to name the format is added.
        if (!detected) return ImageFailure(detected.Error().reason + "; name its image type with --format");
        format = detected.Value();
    }
    // --flash selects the FLASH target; otherwise RAM.
    const ConvertRequest request{format, options.flash ? DownloadTarget::Flash : DownloadTarget::Ram,
                                 options.loadAddress, options.bigEndian};
    DiscardedMessages messages;
    auto image = ConvertImage(file, request, messages);
    if (!image) return image.Error();
    return LoadedImage{format, std::move(image.Value())};
}

int Info(const ImageOptions& options, const LoadedImage& loaded) {
    // The records are read back from the compressed bytes; a malformed record is reported before
    // any line is printed.
    auto records = ReadRecords(loaded.image.bytes, loaded.image.layout);
    if (!records) return Fail(options.input, records.Error());
    std::printf("format: %s\n", std::string(ImageFormatName(loaded.format)).c_str());
    // low starts at the maximum so the first record sets it; end is 64-bit so a record at
    // FFFFFF00h of length 100h ends at 100000000h without wrapping.
    uint64_t low = UINT64_MAX;
    uint64_t end = 0;
    for (const ImageRecord& record : records.Value()) {
        std::printf("record: address %08Xh, length %u\n", record.address, record.Length());
        low = std::min<uint64_t>(low, record.address);
        end = std::max<uint64_t>(end, uint64_t{record.address} + record.Length());
    }
    // With no records low and end keep their starting values, so the span is shown as none.
    if (records.Value().empty())
        std::printf("span: none\n");
    else
        std::printf("span: %08llXh to %08llXh\n", static_cast<unsigned long long>(low),
                    static_cast<unsigned long long>(end));
    if (loaded.image.entryPoint) std::printf("entry point: %08Xh\n", *loaded.image.entryPoint);
    return 0;
}

// Written from the records as they lie in the image, without building the
// flat image in memory first.
int Flatten(const ImageOptions& options, const LoadedImage& loaded) {
    const CompressedImage& image = loaded.image;
    // The extent is measured before the output is touched, so a failing image leaves the output
    // file as it was.
    const auto extent = MeasureFlatImage(image.bytes, image.layout, options.fixed512k);
    if (!extent) return Fail(options.input, extent.Error());
    // The callback streams the flat bytes through put while ReplaceFileWhole writes the output.
    const FileContents flat = [&](const BytePut& put) { return PutFlatImage(image.bytes, image.layout, extent.Value(), put); };
    if (auto fault = ReplaceFileWhole(options.output, flat, FileDurability::Cached)) return Fail(options.output, *fault);
    std::printf("base %08Xh, size %zu bytes\n", extent.Value().base, extent.Value().size);
    return 0;
}

int Compress(const ImageOptions& options, const LoadedImage& loaded) {
    // The records are checked as flatten and download check them.
    if (auto records = ReadRecords(loaded.image.bytes, loaded.image.layout); !records)
        return Fail(options.input, records.Error());
    // The compressed bytes are written exactly as the converter produced them.
    if (auto fault = ReplaceFileWhole(options.output, loaded.image.bytes, FileDurability::Cached)) return Fail(options.output, *fault);
    std::printf("compressed image: %zu bytes\n", loaded.image.bytes.size());
    return 0;
}

}  // namespace

int RunImageCommand(const ImageOptions& options) {
    auto loaded = Load(options);
    if (!loaded) return Fail(options.input, loaded.Error());
    switch (options.command) {
        case ImageCommand::Info: return Info(options, loaded.Value());
        case ImageCommand::Flatten: return Flatten(options, loaded.Value());
        case ImageCommand::Compress: return Compress(options, loaded.Value());
    }
    // Reached only for a command value outside the enum's three.
    return kFailed;
}
