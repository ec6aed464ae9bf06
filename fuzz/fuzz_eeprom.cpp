// EEPROM image files from untrusted bytes: the first byte picks the chip,
// the rest is the file's start. An accepted image lists its fields, and
// every field's text reads back into the same image.
#include <cstdlib>
#include <string>

#include "eeprom/EepromClock.h"
#include "eeprom/EepromFields.h"
#include "eeprom/EepromFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr int kChips = 4;
    const auto chip = static_cast<ChipType>(Chip6271 + data[0] % kChips);
    const EepromFileRead read = ImageFromFileStart({data + 1, size - 1}, chip, "fuzz.eep");
    if (!read.image) return 0;
    (void)EepromListing(chip, *read.image);
    EepromImage copy(read.image->Bytes());
    for (const EepromEntry& entry : ShownEntries(chip)) {
        const uint32_t value = read.image->Field(entry.eepromOffset, entry.bytes);
        // A clock word that is not a usable frequency shows a text the field refuses.
        if (IsClockEntry(entry) && !ClockInRange(DecodeClockKhz(value))) continue;
        if (SetEntryFromText(copy, entry, EntryText(entry, *read.image))) std::abort();
        if (copy.Field(entry.eepromOffset, entry.bytes) != value) std::abort();
    }
    return 0;
}
