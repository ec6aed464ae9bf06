/*
 * Builds the "Select an Option" dialog with two ways out: pick a chip type and edit its EEPROM
 * values, or store serial settings and run the caller's connect command. Each way records its
 * outcome in m_choice, and m_editChip for editing, before accept(), so the caller reads Choice()
 * once the dialog ends; Exit or closing leaves the default Exit. The serial lists come from
 * SerialCombos, shared with the settings page, and a PortDeviceField ties a device field to the
 * port list. m_promptOwner is built from ctx.Ask() and this dialog and lives exactly as long as
 * it.
 */
#include "app/ui/SelectOptionDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/QtPrompter.h"
#include "app/ui/UiText.h"

namespace {

// The list order fixes the chip type: index i becomes ChipType value i + 1 in OnEditValues.
constexpr std::array<std::string_view, 4> kEditChips{"6271", "6273", "Q620", "6275"};
constexpr std::array<std::string_view, 6> kSerialLabels{"COM Port:",  "Baud Rate:", "Data Bits:",
                                                        "Parity:",    "Stop Bits:", "Flow Control:"};

}  // namespace

CSelectOptionDlg::CSelectOptionDlg(QWidget* parent, DeviceContext& ctx, bool editAvailable, std::function<bool()> runConnect)
    : QDialog(parent), m_ctx(ctx), m_promptOwner(ctx.Ask(), PromptOwnerOf(this)), m_runConnect(std::move(runConnect)) {
    setWindowTitle("Select an Option");

    auto* eeprom = new QGroupBox("EEPROM Edit Utility");
    auto* eepromLayout = new QVBoxLayout(eeprom);
    auto* chipLabel = new QLabel("Select chip type");
    m_chipList = new QComboBox;
    FillCombo(m_chipList, kEditChips);
    // No chip is preselected, so Edit Values needs an explicit choice; index -1 leads to the error
    // message.
    m_chipList->setCurrentIndex(-1);
    chipLabel->setBuddy(m_chipList);
    m_edit = new QPushButton("&Edit Values");
    m_edit->setEnabled(editAvailable);
    m_edit->setAutoDefault(false);
    eepromLayout->addWidget(chipLabel);
    eepromLayout->addWidget(m_chipList);
    eepromLayout->addStretch();
    eepromLayout->addWidget(m_edit, 0, Qt::AlignRight);

    auto* mxp = new QGroupBox("MXP Connect");
    auto* mxpLayout = new QVBoxLayout(mxp);
    auto* form = new QFormLayout;
    m_serial = std::make_unique<SerialCombos>(form, kSerialLabels, kDialogFlowEntries);
    // Without a property list the defaults show, not what the settings hold.
    m_serial->Show(ChoiceFromSettings(ctx.m_propList.Empty() ? SerialSettings{} : ctx.m_serial));
    // The device of the chosen port can be changed here: without a board on
    // the bus the property sheet is out of reach behind this dialog.
    m_device = std::make_unique<PortDeviceField>(m_serial->Lists()[0], ctx);
    // Row 1 puts the device field directly under the COM port list.
    form->insertRow(1, "De&vice:", DeviceList());
    m_connectButton = new QPushButton("&Connect");
    m_connectButton->setDefault(true);
    mxpLayout->addLayout(form);
    mxpLayout->addWidget(m_connectButton, 0, Qt::AlignRight);

    for (QComboBox* list : m_serial->Lists()) list->setMinimumContentsLength(8);
    m_chipList->setMinimumContentsLength(8);
    auto* groups = new QHBoxLayout;
    groups->addWidget(eeprom, 1);
    groups->addWidget(mxp, 1);

    m_exit = new QPushButton("E&xit");
    m_exit->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_exit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The device field is created after all six lists, so without these two calls tabbing would
    // reach it last; now it sits between port and baud rate.
    setTabOrder(m_serial->Lists()[0], DeviceList());
    setTabOrder(DeviceList(), m_serial->Lists()[1]);

    connect(m_edit, &QPushButton::clicked, this, &CSelectOptionDlg::OnEditValues);
    connect(m_connectButton, &QPushButton::clicked, this, &CSelectOptionDlg::OnConnect);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
}

CSelectOptionDlg::~CSelectOptionDlg() = default;

void CSelectOptionDlg::OnEditValues() {
    const int entry = m_chipList->currentIndex();
    // Index -1 means no chip was chosen; the dialog stays open after the message.
    if (entry < 0) {
        m_ctx.Ask().Message("ERROR: Please select which QIV chip type to edit values for.");
        return;
    }
    // Example: "Q620" at index 2 gives ChipType value 3.
    m_editChip = static_cast<ChipType>(entry + 1);
    m_choice = SelectOptionChoice::EditValues;
    accept();
}

void CSelectOptionDlg::OnConnect() {
    // Lists with no choice (index -1) are resolved by UnchosenRule::StartupDialog against the
    // current settings; these settings and the device are stored in the context before connecting
    // and stay stored even when the connect fails.
    m_ctx.m_serial = SettingsFromChoice(m_serial->Read(), m_ctx.m_serial, UnchosenRule::StartupDialog);
    m_device->Apply();
    // A failed connect keeps the dialog so the settings can be changed.
    if (!m_runConnect()) return;
    m_choice = SelectOptionChoice::Connected;
    accept();
}
