#pragma once
// "Select an Option": with no board on the bus, connect to a board's
// monitor over a serial port or edit EEPROM values for a chosen chip type.

#include <QDialog>

#include <functional>
#include <memory>

#include "access/DeviceContext.h"
#include "app/ui/PortDeviceField.h"
#include "app/ui/SerialCombos.h"

class QComboBox;
class QPushButton;

enum class SelectOptionChoice { Exit, Connected, EditValues };

class CSelectOptionDlg : public QDialog {
    Q_OBJECT
public:
    // `runConnect` runs the main window's connect command; `editAvailable`
    // tells whether the EEPROM utility exists.
    CSelectOptionDlg(QWidget* parent, DeviceContext& ctx, bool editAvailable, std::function<bool()> runConnect);
    ~CSelectOptionDlg() override;

    SelectOptionChoice Choice() const { return m_choice; }
    ChipType EditChip() const { return m_editChip; }

    QComboBox* ChipList() const { return m_chipList; }
    const SerialCombos& Serial() const { return *m_serial; }
    QComboBox* DeviceList() const { return m_device->DeviceList(); }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* ConnectButton() const { return m_connectButton; }
    QPushButton* ExitButton() const { return m_exit; }

private:
    void OnEditValues();
    void OnConnect();

    DeviceContext& m_ctx;
    PromptOwnerScope m_promptOwner;  // connect failures stand over the dialog
    std::function<bool()> m_runConnect;
    std::unique_ptr<SerialCombos> m_serial;
    std::unique_ptr<PortDeviceField> m_device;
    QComboBox* m_chipList = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_connectButton = nullptr;
    QPushButton* m_exit = nullptr;
    SelectOptionChoice m_choice = SelectOptionChoice::Exit;
    ChipType m_editChip = ChipNone;
};
