/*
 * Turns a mailbox request into a DownloadRequest and writes a compressed image's records into RAM
 * through the local bus. UnpackImage parses the whole image with each layout in turn and writes
 * nothing until every record of one layout lies below ramSize, so a rejected layout leaves RAM as
 * it was.
 */
#include "sim/monitor/ImageUnpacker.h"

#include <algorithm>
#include <array>
#include <vector>

#include "download/CompressedImage.h"
#include "download/MonitorMailboxes.h"

namespace mb = monitor_mailbox;

namespace {

// The board's own CPU order first.
constexpr std::array<RecordLayout, 8> kLayouts{{
    {WordOrder::Big, WordOrder::Big, false},
    {WordOrder::Big, WordOrder::Big, true},
    {WordOrder::Little, WordOrder::Little, false},
    {WordOrder::Little, WordOrder::Little, true},
    {WordOrder::Big, WordOrder::Little, false},
    {WordOrder::Big, WordOrder::Little, true},
    {WordOrder::Little, WordOrder::Big, false},
    {WordOrder::Little, WordOrder::Big, true},
}};

// An empty parse never fits. Checking address < ramSize first and then Length against ramSize -
// address keeps the sum from overflowing: with ramSize 100000h, a record at FFFF0h fits with
// length 10h but not with 11h.
bool FitsIn(const std::vector<ImageRecord>& records, uint32_t ramSize) {
    return !records.empty() && std::all_of(records.begin(), records.end(), [&](const ImageRecord& r) {
        return r.address < ramSize && r.Length() <= ramSize - r.address;
    });
}

}  // namespace

std::optional<DownloadRequest> DownloadRequestFrom(uint32_t request, uint32_t argument, uint32_t length) {
    if (request == mb::kSerialRamRequest) return DownloadRequest{DownloadRequest::Target::Ram, argument, 0};
    if (request == mb::kSerialFlashRequest) return DownloadRequest{DownloadRequest::Target::Flash, argument, length};
    return std::nullopt;
}

std::optional<UnpackedImage> UnpackImage(std::span<const uint8_t> image, SimLocalBus& bus, uint32_t ramSize) {
    for (const RecordLayout& layout : kLayouts) {
        const auto records = ReadRecords(image, layout);
        if (!records || !FitsIn(records.Value(), ramSize)) continue;
        UnpackedImage result;
        // Starting at ramSize lets the first record's address replace it.
        result.lowest = ramSize;
        for (const ImageRecord& record : records.Value()) {
            for (uint32_t i = 0; i < record.Length(); ++i) bus.Write(record.address + i, 1, record.data[i]);
            result.bytes += record.Length();
            ++result.records;
            result.lowest = std::min(result.lowest, record.address);
            if (record.Length() != 0) result.highest = std::max(result.highest, record.address + record.Length() - 1);
        }
        return result;
    }
    return std::nullopt;
}
