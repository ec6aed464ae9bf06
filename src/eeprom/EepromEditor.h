#pragma once
// One EEPROM utility view without its window: the image last read from or
// written to the device, the working image, the field texts and the offset
// display, with what the view's buttons do. With no board (mode None) it is
// the file utility: image files only.

#include <optional>
#include <string>
#include <vector>

#include "access/DeviceContext.h"
#include "eeprom/EepromFields.h"
#include "eeprom/EepromImage.h"
#include "eeprom/EepromMembers.h"

constexpr std::string_view kEepromWrittenStatus = "EEPROM written and verified";

struct EepromWriteOutcome {
    bool written = false;
    std::optional<size_t> focusField;  // the field holding a non-hexadecimal character
};

class EepromEditor {
public:
    // `chip` has a member (types 1 to 4).
    EepromEditor(ChipType chip, DeviceContext& ctx);

    const EepromMember& Member() const { return m_member; }
    bool FileUtility() const { return m_fileUtility; }
    std::string Title() const;

    // Before the window appears: the unsupported-type question, and the
    // device read of the views that read first. False: the view does not open.
    bool Open();
    // Once the window is set up: the device read of the views that read now,
    // then the fields from the image. False when that read failed.
    bool Initialise();

    size_t FieldCount() const { return m_entries.size(); }
    const EepromEntry& Field(size_t field) const { return m_entries[field]; }
    const std::string& Text(size_t field) const { return m_texts[field]; }
    void SetText(size_t field, std::string text) { m_texts[field] = std::move(text); }
    size_t MaxChars(size_t field) const { return EntryMaxChars(m_entries[field]); }
    // The group's caption in this view; empty when the view has no such group.
    std::string_view GroupCaption(EepromGroup group) const { return m_member.groupCaptions[static_cast<size_t>(group)]; }

    OffsetDisplay Display() const { return m_display; }
    void SetDisplay(OffsetDisplay display) { m_display = display; }
    std::string OffsetLabel(size_t field) const { return EntryOffsetLabel(m_entries[field], m_display); }

    // "EEPROM Type:" text; empty for a view that shows none.
    std::string EepromTypeText() const;
    // The file utility's note about default.eep; empty otherwise.
    std::string_view Note() const;
    // The write button and the second device button (OK or Refresh).
    bool DeviceButtonsEnabled() const { return !m_fileUtility; }
    std::string_view CloseText() const { return m_fileUtility ? kFileUtilityCloseText : m_member.closeText; }

    // The write button, and OK: checks, collects and writes the image.
    EepromWriteOutcome Write();
    // "&Refresh": the device read again, then the fields; false when it failed.
    bool Refresh();
    // "Load &File": true when the file replaced the images and the fields.
    bool LoadFile(const std::string& path);
    // "Save &As...": the fields, unchecked, into the file.
    bool SaveFile(const std::string& path);

    // The "->" button beside a field, nullptr when it has none.
    const EepromDetail* Detail(size_t field) const;
    // The number the detail dialog starts from, and its OK.
    uint32_t DetailValue(size_t field) const;
    void SetDetailResult(size_t field, uint32_t value);

    const EepromImage& LastImage() const { return m_last; }
    const EepromImage& WorkingImage() const { return m_working; }

private:
    bool ReadDevice();
    void FillFields();
    // The fields into the working image; bad text counts as 0.
    void Collect();
    // The first field that blocks a write, and whether it gets the focus.
    std::optional<EepromWriteOutcome> CheckFields() const;
    std::optional<size_t> ClockField() const;

    DeviceContext& m_ctx;
    const EepromMember& m_member;
    const bool m_fileUtility;
    std::vector<EepromEntry> m_entries;
    std::vector<std::string> m_texts;
    OffsetDisplay m_display;
    EepromImage m_last;
    EepromImage m_working;
};
