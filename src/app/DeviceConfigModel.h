#pragma once
// The "Device Configuration" page of the property sheet without its widgets:
// the list of property entries, the mappings between a record and the page's
// controls, and Add, Remove and leaving the page.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "access/DeviceContext.h"
#include "app/TarvikDoc.h"

// The page's controls: list entries by position, the FLASH base as typed.
struct DeviceConfigFields {
    int boardEntry = 0;
    std::string flashBase;
    bool hasLocalCpu = false;
    bool bigEndianCpu = true;
    int eepromEntry = 0;
    int flashEntry = 0;
    int flashAccessEntry = 0;
    int ramFormatEntry = 0;
    int romFormatEntry = 0;
    bool operator==(const DeviceConfigFields&) const = default;
};

// Entry texts of the page's lists, in list order.
std::span<const std::string_view> EepromEntries();
std::span<const std::string_view> FlashEntries();
std::span<const std::string_view> FlashAccessEntries();
std::span<const std::string_view> ImageFormatEntries();

DeviceConfigFields FieldsFromRecord(const DeviceRecord& record);
// Reads the controls into `record`. The FLASH base must be hexadecimal while
// a FLASH device is chosen (false after the error message); without one a
// text that does not read becomes FFFFFFFF, in `fields` too.
bool StoreFields(DeviceConfigFields& fields, DeviceRecord& record, Prompter& prompter);

// The complaint of the "Add PCI Device" dialog, or nothing when both IDs read.
std::optional<std::string> AddDeviceProblem(const std::string& deviceText, const std::string& vendorText);

class CDevConfigModel {
public:
    CDevConfigModel(DeviceContext& ctx, CTarvikDoc& doc) : m_ctx(ctx), m_doc(doc) {}

    // Opening the page: an empty property list takes the scanned devices;
    // the entry of the current device is selected.
    void Open();

    const std::vector<std::string>& Entries() const { return m_entries; }
    int Selected() const { return m_selected; }  // -1 on a blank page
    // What the controls show for the selected entry.
    DeviceConfigFields Shown() const;

    // Any control changed.
    void Touch() { m_ctx.m_propsChanged = true; }

    // The user picks entry `index`; `shown` holds the controls of the entry
    // being left, which is stored first. False (selection unchanged) when
    // that entry cannot be stored.
    bool SelectEntry(int index, DeviceConfigFields& shown);

    // After the "Add PCI Device" dialog: selects an existing entry with these
    // IDs, or appends a new one showing default values.
    bool Add(const std::string& vendorText, const std::string& deviceText, DeviceConfigFields& shown);
    bool Remove();

    // Leaving the page (another page or OK): stores the selected entry and
    // asks the main window to apply the settings. False keeps the page.
    bool Leave(DeviceConfigFields& shown);

private:
    bool StoreSelected(DeviceConfigFields& shown);
    int FindEntry(uint32_t vendorId, uint32_t deviceId) const;

    DeviceContext& m_ctx;
    CTarvikDoc& m_doc;
    std::vector<std::string> m_entries;
    int m_selected = -1;
};
