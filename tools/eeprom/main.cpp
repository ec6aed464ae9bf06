// tarvik-eeprom: EEPROM image files on the command line, through the same
// layouts, checks and messages as the EEPROM utility. Exit status 0 done,
// 1 a file or value refused, 2 a usage error.

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EepromCommandLine.h"
#include "access/ChipFacts.h"
#include "access/ParseHex.h"
#include "eeprom/EepromFields.h"
#include "eeprom/EepromFile.h"

namespace {

constexpr int kRefused = 1;
constexpr int kUsageError = 2;

int Refuse(const std::string& message) {
    std::fprintf(stderr, "tarvik-eeprom: %s\n", message.c_str());
    return kRefused;
}

// Applies every change or none; the complaint about the first refused one.
std::optional<std::string> ApplyChanges(EepromImage& image, ChipType chip, const std::vector<EepromChange>& changes) {
    const std::vector<EepromEntry> entries = ShownEntries(chip);
    for (const EepromChange& change : changes) {
        const auto offset = ReadHexField(change.offsetText);
        const EepromEntry* entry = nullptr;
        for (const EepromEntry& candidate : entries)
            if (offset && candidate.eepromOffset == *offset) entry = &candidate;
        if (!entry) return "no field of the " + std::string(ChipLabel(chip)) + " starts at EEPROM offset " + change.offsetText;
        if (const auto complaint = SetEntryFromText(image, *entry, change.valueText))
            return "offset " + change.offsetText + ": " + *complaint;
    }
    return std::nullopt;
}

// A file of another size is most likely another chip's image: rewriting it
// as this chip's would cut it short or pad it. The reason, or nothing when
// the file has the chip's image size.
std::optional<std::string> SizeMismatch(const std::string& path, ChipType chip) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;  // the read already refused what cannot be examined
    const size_t imageBytes = FactsOf(chip)->eepromBytes;
    if (static_cast<uint64_t>(info.st_size) == imageBytes) return std::nullopt;
    const std::string image = "a " + std::string(ChipLabel(chip)) + " image";
    return path + " holds " + std::to_string(info.st_size) + " bytes, not the " + std::to_string(imageBytes) + " of " +
           image + "; check --chip, or give --force to rewrite it as " + image + ".";
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = ParseEepromCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::fprintf(stderr, "tarvik-eeprom: %s\n%s", parsed.error.c_str(), EepromUsage(std::nullopt).c_str());
        return kUsageError;
    }
    const EepromCommandLine& options = *parsed.options;
    if (options.help) {
        std::fputs(EepromUsage(options.helpCommand).c_str(), stdout);
        return 0;
    }

    const EepromFileRead read = ReadEepromFile(options.file, options.chip);
    if (!read.image) return Refuse(read.message);
    if (!read.message.empty()) std::fprintf(stderr, "tarvik-eeprom: %s\n", read.message.c_str());
    EepromImage image = *read.image;

    if (options.command == EepromCommand::Show) {
        std::fputs(EepromListing(options.chip, image).c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : Refuse("cannot write the listing");
    }
    if (const auto complaint = ApplyChanges(image, options.chip, options.changes))
        return Refuse(*complaint + "\n" + options.file + " is left unchanged.");
    if (!options.force)
        if (const auto mismatch = SizeMismatch(options.file, options.chip))
            return Refuse(*mismatch + "\n" + options.file + " is left unchanged.");
    if (const auto fault = WriteEepromFile(options.file, image)) return Refuse(*fault);
    return 0;
}
