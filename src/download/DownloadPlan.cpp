#include "download/DownloadPlan.h"

#include "download/FlatImage.h"

namespace {

std::optional<PreparedImage> Flattened(const CompressedImage& image, bool fixed512k) {
    auto flat = FlattenImage(image, fixed512k);
    if (!flat) return std::nullopt;
    return PreparedImage{std::move(flat.Value().bytes), flat.Value().base, image.entryPoint};
}

}  // namespace

std::optional<PreparedImage> PrepareImage(std::vector<uint8_t> file, const PlanRequest& request, MessageSink& messages) {
    if (request.mode != ModeSerial && request.format == ImageBinary)
        return PreparedImage{std::move(file), request.loadAddress, std::nullopt};

    const ConvertRequest convert{request.format, request.target, request.loadAddress, request.bigEndian};
    auto converted = ConvertImage(file, convert, messages);
    file = {};  // the file buffer goes once it is converted
    if (!converted) return std::nullopt;
    const CompressedImage& image = converted.Value();

    if (request.mode == ModeSerial) {
        if (request.format != ImageSrec) return PreparedImage{image.bytes, request.loadAddress, image.entryPoint};
        const auto flat = FlattenImage(image, true);
        if (!flat) return std::nullopt;
        auto wrapped = WrapBinary(flat.Value().bytes, flat.Value().base, request.bigEndian);
        if (!wrapped) return std::nullopt;
        return PreparedImage{std::move(wrapped.Value().bytes), flat.Value().base, image.entryPoint};
    }
    return Flattened(image, request.format == ImageSrec);
}
