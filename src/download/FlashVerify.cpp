/*
 * Compares the bytes written with those read back, reporting either the first differing byte at
 * its FLASH offset or success together with the CRC-32 of the written range.
 */
#include "download/FlashVerify.h"

#include <algorithm>

#include "download/Crc32.h"
#include "download/MessageText.h"

bool ReportVerify(TransferStatus& status, std::span<const uint8_t> written, std::span<const uint8_t> readBack,
                  uint32_t offset) {
    // A longer read-back is accepted, since only the first written.size() bytes are compared.
    if (readBack.size() < written.size()) {
        status.AddMessage("ERROR: Verify failed: the FLASH could not be read back");
        return false;
    }
    const auto [w, r] = std::mismatch(written.begin(), written.end(), readBack.begin());
    if (w != written.end()) {
        // With offset 10000h and a difference at index 5, the message names offset 10005h.
        const auto at = offset + static_cast<uint32_t>(w - written.begin());
        status.AddMessage(MessageText("ERROR: Verify failed at offset %05Xh: wrote %02Xh, read %02Xh", at, *w, *r));
        return false;
    }
    status.AddMessage(MessageText("Verify: OK (CRC-32 %08Xh over %u bytes)", Crc32(written),
                                  static_cast<unsigned>(written.size())));
    return true;
}
