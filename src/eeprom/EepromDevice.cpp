/*
 * Reads and writes the current device's EEPROM image through the context's access object, sized by
 * the chip's facts. In serial mode the image is converted between file form and transfer form by
 * swapping word pairs. A write converts a copy, so the caller's image stays in file form and can
 * be compared with a read-back through EepromDifference. EepromReadFailureMessage chooses the text
 * shown after a failed read, and for the 6273 in PCI mode it asks the chip's revision register.
 */
#include "eeprom/EepromDevice.h"

#include <cstdio>

#include "access/ChipAccess.h"
#include "access/ChipFacts.h"
#include "access/HexFormat.h"

namespace {

constexpr uint32_t kRevisionOffset = 0x08;
constexpr uint32_t kRevisionMask = 0xFF;
constexpr uint32_t kRevisionAA = 0x0A;
constexpr uint32_t kRevisionAB = 0x0B;
constexpr const char* kReadFailed = "ERROR: Unable to read EEPROM.";
constexpr int kOffsetDigits = 2;
constexpr int kWordDigits = 4;

// Device buffers are in file form in PCI mode; the exchange is its own inverse.
void ToOrFromTransferForm(const DeviceContext& ctx, EepromImage& image) {
    // SwapWordPairs applied twice restores the original, so one call serves both directions: after
    // a read it gives file form, and before a write it gives transfer form.
    if (ctx.m_mode == ModeSerial) SwapWordPairs(image.Words());
}

}  // namespace

std::optional<EepromImage> ReadDeviceEeprom(DeviceContext& ctx) {
    const ChipFacts* facts = FactsOf(ctx.CurrentChip());
    CChipAccess* access = ctx.m_pAccess;
    if (!facts || !access) return std::nullopt;
    // The image is allocated at the chip's EEPROM size, and the access object fills it in place
    // through Words().data().
    EepromImage image(facts->eepromBytes);
    if (access->EepromRead(ctx.m_hDevice, ctx.m_device.eepromType, image.Words().data(), facts->eepromBytes) != kAccessSuccess)
        return std::nullopt;
    ToOrFromTransferForm(ctx, image);
    return image;
}

bool WriteDeviceEeprom(DeviceContext& ctx, const EepromImage& image) {
    const ChipFacts* facts = FactsOf(ctx.CurrentChip());
    CChipAccess* access = ctx.m_pAccess;
    // An image whose size differs from the chip's is refused before the device is touched.
    if (!facts || !access || image.Bytes() != facts->eepromBytes) return false;
    // The swap works on this copy, so the caller's image keeps file form for the later read-back
    // comparison.
    EepromImage buffer = image;
    ToOrFromTransferForm(ctx, buffer);
    return access->EepromWrite(ctx.m_hDevice, ctx.m_device.eepromType, buffer.Words().data(), facts->eepromBytes) == kAccessSuccess;
}

std::string EepromDifference(const EepromImage& wrote, const EepromImage& read) {
    for (size_t w = 0; w < wrote.Words().size(); ++w) {
        if (wrote.Words()[w] == read.Words()[w]) continue;
        // The XOR shows which bits differ. A nonzero part above bit 7 puts the first difference at
        // the even byte 2w, otherwise at 2w+1. For example, word 14 written as 0000 and read as
        // 00FF gives an XOR of 00FF and a high part of 0, so the offset is 29, which is 1Dh.
        const uint32_t high = (wrote.Words()[w] ^ read.Words()[w]) >> 8;
        const auto offset = static_cast<uint32_t>(2 * w + (high ? 0 : 1));
        return "EEPROM offset " + Hex(offset, kOffsetDigits) + "h reads " + Hex(read.Words()[w], kWordDigits) +
               " where " + Hex(wrote.Words()[w], kWordDigits) + " was written (word " + std::to_string(w) + ")";
    }
    return {};
}

std::string EepromReadFailureMessage(DeviceContext& ctx, ChipType chip) {
    if (chip == Chip6271) return kReadFailed;
    if (chip != Chip6273) return {};
    // Without an open PCI device (serial mode) there is no revision to ask.
    if (ctx.m_mode != ModePci) return kReadFailed;
    // The 6273's first revision reads its EEPROM unreliably; the revision
    // register tells which one this is.
    int status = 0;
    // Only the low byte (mask FFh) of the configuration read at offset 08h is taken as the
    // revision.
    const uint32_t revision =
        ctx.Api().QivPciConfigRegisterRead(ctx.m_device.busNumber, ctx.m_device.slotNumber, kRevisionOffset, &status) &
        kRevisionMask;
    if (revision == kRevisionAA) return "ERROR: Unable to read EEPROM - possibly due to unreliable VPD access in 6273 Rev AA.";
    if (revision == kRevisionAB) return kReadFailed;
    // Any revision other than AA or AB gets the longer message, which shows the value as two hex
    // digits.
    char text[512];
    std::snprintf(text, sizeof text,
                  "ERROR: Unable to read EEPROM.\n\nThe PCI Revision ID register informs the software of the\n"
                  "6273 revision.  This should be 0xA for Rev AA and 0xB for Rev AB.The current value of the "
                  "Revision ID is 0x%02X.  If possible, pleaseprogram the default value to match the 6273 chip revision.",
                  revision);
    return text;
}
