#pragma once
// The "Device Configuration" page of the property sheet: the settings of
// each property entry, Add and Remove.

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/DeviceConfigModel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The IDs typed into "Add PCI Device": vendor, then device.
using AskNewIds = std::function<std::optional<std::pair<std::string, std::string>>()>;

class CDevConfig : public QWidget {
    Q_OBJECT
public:
    CDevConfig(DeviceContext& ctx, CTarvikDoc& doc);

    // Leaving the page (another page or OK); false keeps it.
    bool Leave();
    // After a refused leave: the FLASH base is the field that refuses, so
    // the user goes on typing there.
    void FocusFlashBase();

    void SetAskNewIds(AskNewIds ask) { m_askNewIds = std::move(ask); }

    // The controls, for tests.
    QComboBox* EntryList() const { return m_entries; }
    QComboBox* BoardList() const { return m_board; }
    QLineEdit* FlashBaseEdit() const { return m_flashBase; }
    QCheckBox* LocalCpuCheck() const { return m_localCpu; }
    QRadioButton* BigEndianRadio() const { return m_bigEndian; }
    QRadioButton* LittleEndianRadio() const { return m_littleEndian; }
    QComboBox* EepromList() const { return m_eeprom; }
    QComboBox* FlashList() const { return m_flash; }
    QComboBox* FlashAccessList() const { return m_flashAccess; }
    QComboBox* RamFormatList() const { return m_ramFormat; }
    QComboBox* RomFormatList() const { return m_romFormat; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* RemoveButton() const { return m_remove; }

private:
    void ShowEntries();
    void ShowFields(const DeviceConfigFields& fields);
    DeviceConfigFields ReadFields() const;
    void OnEntryChosen(int index);
    void OnAdd();
    void OnRemove();
    void OnChanged();
    std::optional<std::pair<std::string, std::string>> RunAddDialog();

    DeviceContext& m_ctx;
    CDevConfigModel m_model;
    AskNewIds m_askNewIds;
    bool m_showing = false;  // controls are being filled, not changed by the user

    QComboBox* m_entries = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QComboBox* m_board = nullptr;
    QLineEdit* m_flashBase = nullptr;
    QCheckBox* m_localCpu = nullptr;
    QRadioButton* m_bigEndian = nullptr;
    QRadioButton* m_littleEndian = nullptr;
    QComboBox* m_eeprom = nullptr;
    QComboBox* m_flash = nullptr;
    QComboBox* m_flashAccess = nullptr;
    QComboBox* m_ramFormat = nullptr;
    QComboBox* m_romFormat = nullptr;
};
