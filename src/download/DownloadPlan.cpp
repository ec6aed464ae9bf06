/*
 * Turns a program file that has been read into the bytes the board is sent, choosing the path by
 * communication mode and image format. Outside serial mode, binary files pass through unchanged
 * with the requested load address. Every other case is converted, then must hold at least one
 * record with data. After that it is flattened for the PCI bus, flattened and rewrapped as one
 * binary record for serial S-records, or kept as the converted bytes for other serial formats. A
 * failing step returns its ImageError at once.
 */
#include "download/DownloadPlan.h"

#include <algorithm>

#include "download/FlatImage.h"

namespace {

// A record with empty data does not count, so an image made only of such records is refused here
// rather than sent.
std::optional<ImageError> CheckSomethingToLoad(const CompressedImage& image) {
    auto records = ReadRecords(image.bytes, image.layout);
    if (!records) return records.Error();
    const auto hasData = [](const ImageRecord& record) { return !record.data.empty(); };
    if (std::any_of(records.Value().begin(), records.Value().end(), hasData)) return std::nullopt;
    return ImageFailure("the image holds no bytes to load");
}

// The caller passes fixed512k as true only for S-record images; other formats are flattened with
// it false.
ImageOutcome<PreparedImage> Flattened(const CompressedImage& image, bool fixed512k) {
    auto flat = FlattenImage(image, fixed512k);
    if (!flat) return flat.Error();
    return PreparedImage{std::move(flat.Value().bytes), flat.Value().base, image.entryPoint};
}

// The serial link takes an S-record image as one record of its flat image.
ImageOutcome<PreparedImage> Rewrapped(const CompressedImage& image, bool bigEndian) {
    // Unlike Flattened, this always flattens with fixed512k set, whatever the format.
    const auto flat = FlattenImage(image, true);
    if (!flat) return flat.Error();
    auto wrapped = WrapBinary(flat.Value().bytes, flat.Value().base, bigEndian);
    if (!wrapped) return wrapped.Error();
    return PreparedImage{std::move(wrapped.Value().bytes), flat.Value().base, image.entryPoint};
}

}  // namespace

ImageOutcome<PreparedImage> PrepareImage(std::vector<uint8_t> file, const PlanRequest& request, MessageSink& messages) {
    if (request.mode != ModeSerial && request.format == ImageBinary)
        return PreparedImage{std::move(file), request.loadAddress, std::nullopt};

    const ConvertRequest convert{request.format, request.target, request.loadAddress, request.bigEndian};
    auto converted = ConvertImage(file, convert, messages);
    file = {};  // the file buffer goes once it is converted
    if (!converted) return converted.Error();
    const CompressedImage& image = converted.Value();
    if (auto nothing = CheckSomethingToLoad(image)) return *nothing;

    if (request.mode != ModeSerial) return Flattened(image, request.format == ImageSrec);
    if (request.format == ImageSrec) return Rewrapped(image, request.bigEndian);
    // The bytes are copied out of the converted image, which is held here by const reference, and
    // the request's load address is kept.
    return PreparedImage{image.bytes, request.loadAddress, image.entryPoint};
}
