#pragma once
// The four EEPROM utility views are one editor; this table holds what sets
// each chip's view apart (title, buttons, groups, when the device is read,
// the EEPROM type names, the detail buttons).

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "access/ChipTypes.h"
#include "eeprom/EepromFields.h"
#include "regviews/BitFields.h"

enum class DeviceReadTime : uint8_t {
    AtInitialisation,  // after the window is set up and on "&Refresh"; a failure leaves the fields empty
    BeforeOpening,     // a failed read keeps the view from opening
};

struct EepromTypeName {
    uint32_t type;  // EepromType
    std::string_view name;
};

// A "->" button beside a field: the field's detail dialog in no-write form.
struct EepromDetail {
    uint16_t eepromOffset;
    const DialogLayout* (*layout)();  // nullptr until the dialog exists
    uint32_t keptBits = 0xFFFFFFFF;   // bits the dialog is handed; the rest read as 0
};

struct EepromMember {
    ChipType chip;
    std::string_view title;
    std::string_view chipName;  // in the file utility's title
    std::array<std::string_view, 5> groupCaptions;  // by EepromGroup
    OffsetDisplay defaultDisplay;
    DeviceReadTime readTime;
    // Buttons. `okButton` and `refreshButton` are the second device button
    // (an empty text: the view has none).
    std::string_view closeText;
    std::string_view writeText;
    std::string_view okText;
    std::string_view refreshText;
    std::string_view saveText;
    bool moreButton;
    std::span<const EepromTypeName> typeNames;  // empty: no EEPROM type shown
    bool defaultFileNote;
    std::span<const EepromDetail> details;
};

// Chip types 1 to 4; nullptr otherwise.
const EepromMember* EepromMemberFor(ChipType chip);

// The layout of a detail button's dialog, or nullptr when it does not exist yet.
inline const DialogLayout* DetailLayout(const EepromDetail& detail) { return detail.layout ? detail.layout() : nullptr; }

// The 6273's boundary dialog: endian bits, local miscellaneous control and
// the serial EEPROM's write-protected address boundary in one long word.
const DialogLayout& BoundaryDialogLayout();

constexpr std::string_view kEepromTypeLabel = "EEPROM Type:";
constexpr std::string_view kUnknownEepromType = "<Unknown>";
constexpr std::string_view kUnsupportedEepromType = "<Unsupported>";
constexpr std::string_view kDefaultFileNote = "NOTE: To display default values, load file 'default.eep'.";
constexpr std::string_view kFileUtilityTitle = "EEPROM File Utility - ";
constexpr std::string_view kFileUtilityCloseText = "&Close";
constexpr std::string_view kLoadFileText = "Load &File";
constexpr std::string_view kMoreText = "&More >>";
constexpr std::string_view kOffsetChoiceTitle = "Show Offset in:";
constexpr std::string_view kEepromOffsetChoice = "Serial EEPROM Offset";
constexpr std::string_view kMappingChoice = "Mapping to PCI Configuration Addr. and PCI Offset from Base Addr.";
