/*
 * Implements the EEPROM view's state and buttons. The constructor picks the chip's member and
 * shown entries and sizes both images to the chip's EEPROM. Open and Initialise do the device read
 * at the time the member names. FillFields turns the working image into field texts, and Collect
 * turns the texts back into the working image. Write runs in a fixed order: hex check, clock
 * check, collect, device write, read-back comparison, and only then does it update m_last. In
 * file-utility mode every device step is skipped.
 */
#include "eeprom/EepromEditor.h"

#include <algorithm>

#include "access/ChipFacts.h"
#include "access/HexFormat.h"
#include "access/ParseHex.h"
#include "access/StatusNotes.h"
#include "eeprom/EepromClock.h"
#include "eeprom/EepromDevice.h"
#include "eeprom/EepromFile.h"

namespace {

constexpr std::string_view kUnsupportedTypeQuestion =
    "WARNING: The EEPROM type selected is unsupported.\n\nPlease select the correct type in the Properties sheet.\n\n"
    "Do you want to continue ?";
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";
constexpr int kLongWordDigits = 8;

}  // namespace

// EepromMemberFor(chip) and FactsOf(chip) are dereferenced unchecked, so the chip must have both.
// m_texts starts with one empty text per shown entry.
EepromEditor::EepromEditor(ChipType chip, DeviceContext& ctx)
    : m_ctx(ctx),
      m_member(*EepromMemberFor(chip)),
      m_fileUtility(ctx.m_mode == ModeNone),
      m_entries(ShownEntries(chip)),
      m_texts(m_entries.size()),
      m_display(m_member.defaultDisplay),
      m_last(FactsOf(chip)->eepromBytes),
      m_working(FactsOf(chip)->eepromBytes) {}

std::string EepromEditor::Title() const {
    if (m_fileUtility) return std::string(kFileUtilityTitle) + std::string(m_member.chipName);
    return std::string(m_member.title);
}

bool EepromEditor::Open() {
    if (m_fileUtility) return true;
    // An unsupported EEPROM type asks first, and any answer but Yes keeps the view closed.
    if (m_ctx.m_device.eepromType == EepromNone &&
        m_ctx.Ask().Ask(std::string(kUnsupportedTypeQuestion), PromptButtons::YesNo, PromptIcon::Warning) != PromptAnswer::Yes)
        return false;
    // A failed read here only returns false; unlike Refresh, it shows no chip-specific message.
    if (m_member.readTime == DeviceReadTime::BeforeOpening) return ReadDevice();
    return true;
}

bool EepromEditor::Initialise() {
    // Outside the at-initialisation case, the fields come from the images as they stand, which are
    // blank images of the chip's size until something is read or loaded.
    if (!m_fileUtility && m_member.readTime == DeviceReadTime::AtInitialisation) return Refresh();
    FillFields();
    return true;
}

bool EepromEditor::ReadDevice() {
    auto image = ReadDeviceEeprom(m_ctx);
    if (!image) return false;
    m_last = *image;
    m_working = *image;
    return true;
}

bool EepromEditor::Refresh() {
    if (ReadDevice()) {
        FillFields();
        return true;
    }
    // ReadDevice assigns the images only on success, so after a failure the images keep their
    // previous contents while every text is cleared.
    const std::string message = EepromReadFailureMessage(m_ctx, m_member.chip);
    if (!message.empty()) m_ctx.Ask().Message(message);
    std::fill(m_texts.begin(), m_texts.end(), std::string());
    return false;
}

void EepromEditor::FillFields() {
    const auto clock = ClockField();
    // Only outside the file utility: a clock word out of range is reported and replaced in the
    // working image by the 66.666 MHz default before the texts are made, so the field shows the
    // default while m_last still holds the read word.
    if (clock && !m_fileUtility) {
        const uint16_t offset = m_entries[*clock].eepromOffset;
        if (const auto complaint = ClockWordComplaint(m_working.Field(offset, 4))) {
            m_ctx.Ask().Message(*complaint);
            m_working.SetField(offset, 4, kDefaultClockWord);
        }
    }
    for (size_t i = 0; i < m_entries.size(); ++i) m_texts[i] = EntryText(m_entries[i], m_working);
}

std::optional<size_t> EepromEditor::ClockField() const {
    // The clock field is the first entry in the Clock group; a view without one has no clock
    // field.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), IsClockEntry);
    if (found == m_entries.end()) return std::nullopt;
    return static_cast<size_t>(found - m_entries.begin());
}

std::string EepromEditor::EepromTypeText() const {
    if (m_member.typeNames.empty()) return {};
    // In a view that names types, the file utility always shows the unknown type, and a device
    // type that matches no name shows as unsupported.
    if (m_fileUtility) return std::string(kUnknownEepromType);
    for (const EepromTypeName& name : m_member.typeNames)
        if (name.type == m_ctx.m_device.eepromType) return std::string(name.name);
    return std::string(kUnsupportedEepromType);
}

std::string_view EepromEditor::Note() const { return m_fileUtility && m_member.defaultFileNote ? kDefaultFileNote : ""; }

std::optional<EepromWriteOutcome> EepromEditor::CheckFields() const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // The clock field is checked separately in Write, and any text ReadHexField accepts
        // passes.
        if (IsClockEntry(m_entries[i]) || ReadHexField(m_texts[i])) continue;
        EepromWriteOutcome blocked;
        // An empty field leaves the focus where it is.
        if (!m_texts[i].empty() && m_texts[i].find_first_not_of(kHexDigits) != std::string::npos) blocked.focusField = i;
        return blocked;
    }
    return std::nullopt;
}

void EepromEditor::Collect() {
    EepromImage collected(m_working.Bytes());  // fields the view does not show are written as 0
    std::optional<uint32_t> clockKhz;
    // Each shown entry is written at its own offset and width.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const EepromEntry& entry = m_entries[i];
        uint32_t value = ReadHexField(m_texts[i]).value_or(0);
        if (IsClockEntry(entry)) {
            // A refused clock text reads as 0 kHz and encodes as word 0. Write rejects such a text
            // before Collect runs, but SaveFile does not.
            clockKhz = ReadClockEntry(m_texts[i]).khz;
            value = EncodeClockKhz(*clockKhz);
        }
        collected.SetField(entry.eepromOffset, entry.bytes, value);
    }
    m_working = collected;
    if (!clockKhz) return;
    // Advice only: the interval the user set is kept.
    if (const auto note = RefreshIntervalNote(*clockKhz, m_working.Field(kRefreshIntervalOffset, 4)))
        m_ctx.Ask().Message(*note, PromptIcon::Information);
}

EepromWriteOutcome EepromEditor::Write() {
    // Nothing is collected or written when either check fails, so the working image is left
    // unchanged.
    if (auto blocked = CheckFields()) {
        m_ctx.Ask().Message(std::string(kNonHexMessage));
        return *blocked;
    }
    if (const auto clock = ClockField()) {
        const ClockEntry entry = ReadClockEntry(m_texts[*clock]);
        if (!entry.error.empty()) {
            m_ctx.Ask().Message(entry.error);
            return {};
        }
    }
    Collect();
    // The file utility collects but reports nothing as written. A failed device write also returns
    // the default outcome without a message here.
    if (m_fileUtility || !WriteDeviceEeprom(m_ctx, m_working)) return {};
    // Read back, so that success is reported only for an EEPROM that holds the image.
    const auto readBack = ReadDeviceEeprom(m_ctx);
    // Both images are in file form, so their words compare directly; a missing read-back counts as
    // a difference.
    const std::string difference =
        readBack ? EepromDifference(m_working, *readBack) : std::string("it could not be read back");
    if (!difference.empty()) {
        m_ctx.Ask().Message("ERROR: The EEPROM does not hold what was written:\n" + difference);
        return {};
    }
    // m_last follows the working image only after the read-back matched.
    m_last = m_working;
    NoteStatus(m_ctx, std::string(kEepromWrittenStatus));
    return {.written = true, .focusField = std::nullopt};
}

bool EepromEditor::LoadFile(const std::string& path) {
    const EepromFileRead read = ReadEepromFile(path, m_member.chip);
    // The message can be a note about an accepted file, such as the Q620's short file, as well as
    // a refusal, so it is shown before the image is checked.
    if (!read.message.empty()) m_ctx.Ask().Message(read.message);
    if (!read.image) return false;
    // Both images take the file, so the last image matches what was loaded.
    m_working = *read.image;
    m_last = *read.image;
    FillFields();
    return true;
}

bool EepromEditor::SaveFile(const std::string& path) {
    // Collect runs unchecked: bad hex saves as 0, and the refresh-interval note can still appear.
    Collect();
    if (const auto fault = WriteEepromFile(path, m_working)) {
        m_ctx.Ask().Message(*fault);
        return false;
    }
    return true;
}

const EepromDetail* EepromEditor::Detail(size_t field) const {
    // `field` must index a shown entry. The detail is the first one at the same EEPROM offset that
    // has a layout.
    const uint16_t offset = m_entries[field].eepromOffset;
    for (const EepromDetail& detail : m_member.details)
        if (detail.eepromOffset == offset && DetailLayout(detail)) return &detail;
    return nullptr;
}

uint32_t EepromEditor::DetailValue(size_t field) const {
    const EepromDetail* detail = Detail(field);
    const uint32_t value = ReadHexField(m_texts[field]).value_or(0);
    // With a detail, only its keptBits go into the dialog; unparsable text starts it from 0.
    return detail ? value & detail->keptBits : value;
}

// The result is always eight hex digits, whatever the field's width.
void EepromEditor::SetDetailResult(size_t field, uint32_t value) { m_texts[field] = ::Hex(value, kLongWordDigits); }
