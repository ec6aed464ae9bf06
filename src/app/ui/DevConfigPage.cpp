/*
 * Builds the Device Configuration page and keeps its controls in step with a CDevConfigModel,
 * which holds the entries and decides what can be stored. The model's state reaches the controls
 * through ShowEntries and ShowFields. The controls' values reach the model through ReadFields when
 * the user picks another entry, adds one or leaves the page; the FLASH base text is then rewritten
 * from the fields as the model left them. m_showing is raised around each programmatic fill so
 * that the controls' change signals do not touch the model. Add asks for the new IDs through
 * m_askNewIds, which runs the Add dialog unless replaced.
 */
#include "app/ui/DevConfigPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "access/ReferenceBoards.h"
#include "app/ui/AddDeviceDlg.h"
#include "app/ui/UiText.h"

namespace {

// The combo has no parent yet; it gets one when its layout is installed on the page.
QComboBox* List(std::span<const std::string_view> entries) {
    auto* combo = new QComboBox;
    FillCombo(combo, entries);
    return combo;
}

QGroupBox* Group(const char* title, QLayout* content) {
    auto* group = new QGroupBox(title);
    group->setLayout(content);
    return group;
}

}  // namespace

// m_model is built in the initialiser list, before any control exists. Open and the first fill
// come last, after every signal is connected; m_showing keeps that fill from counting as a user
// change.
CDevConfig::CDevConfig(DeviceContext& ctx, CTarvikDoc& doc) : m_ctx(ctx), m_model(ctx, doc) {
    m_entries = new QComboBox;
    m_entries->setMinimumContentsLength(10);
    m_add = new QPushButton("<- &Add");
    m_remove = new QPushButton("&Remove ->");
    m_board = List(BoardTypeNames());
    m_flashBase = new QLineEdit;
    // Caps what can be typed; the model still judges the text on every store.
    m_flashBase->setMaxLength(8);
    m_localCpu = new QCheckBox("&IOP contains local CPU");
    m_bigEndian = new QRadioButton("&Big Endian CPU");
    m_littleEndian = new QRadioButton("&Little Endian CPU");
    m_eeprom = List(EepromEntries());
    m_flash = List(FlashEntries());
    m_flashAccess = List(FlashAccessEntries());
    m_ramFormat = List(ImageFormatEntries());
    m_romFormat = List(ImageFormatEntries());

    auto* top = new QHBoxLayout;
    auto* device = new QFormLayout;
    device->addRow("PCI Device to Configure:", m_entries);
    // Stretch 1 lets the entry form take the spare width, while the two buttons keep their natural
    // size.
    top->addLayout(device, 1);
    top->addWidget(m_add);
    top->addWidget(m_remove);

    auto* iop = new QFormLayout;
    iop->addRow("Board Type:", m_board);
    iop->addRow("FLASH Base Address:", m_flashBase);
    auto* cpu = new QVBoxLayout;
    cpu->addWidget(m_localCpu);
    cpu->addWidget(m_bigEndian);
    cpu->addWidget(m_littleEndian);
    cpu->addStretch();
    auto* eeprom = new QFormLayout;
    eeprom->addRow("EEPROM Device:", m_eeprom);
    auto* flash = new QFormLayout;
    flash->addRow("FLASH Device:", m_flash);
    flash->addRow("FLASH Access Method:", m_flashAccess);
    auto* other = new QFormLayout;
    other->addRow("Default RAM Image Format:", m_ramFormat);
    other->addRow("Default ROM Image Format:", m_romFormat);

    auto* groups = new QGridLayout;
    groups->addWidget(Group("IOP Configuration", iop), 0, 0);
    groups->addWidget(Group("Local CPU Options", cpu), 0, 1);
    groups->addWidget(Group("Eeprom Options", eeprom), 1, 0);
    groups->addWidget(Group("Flash options", flash), 1, 1);
    // The "Other" group spans both columns of the third row.
    groups->addWidget(Group("Other", other), 2, 0, 1, 2);
    groups->setColumnStretch(0, 1);
    groups->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups);
    layout->addStretch();

    // activated fires only on a user's choice, never on setCurrentIndex. ShowEntries and
    // OnEntryChosen can therefore move the selection without re-entering OnEntryChosen.
    connect(m_entries, &QComboBox::activated, this, &CDevConfig::OnEntryChosen);
    connect(m_add, &QPushButton::clicked, this, &CDevConfig::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CDevConfig::OnRemove);
    // currentIndexChanged also fires on programmatic changes, which is why OnChanged checks
    // m_showing.
    for (QComboBox* list : {m_board, m_eeprom, m_flash, m_flashAccess, m_ramFormat, m_romFormat})
        connect(list, &QComboBox::currentIndexChanged, this, &CDevConfig::OnChanged);
    connect(m_localCpu, &QCheckBox::toggled, this, [this](bool on) {
        m_bigEndian->setEnabled(on);
        m_littleEndian->setEnabled(on);
        OnChanged();
    });
    // The two radios are exclusive siblings, so any change flips the big-endian one; this one
    // connection catches both.
    connect(m_bigEndian, &QRadioButton::toggled, this, &CDevConfig::OnChanged);
    // textEdited fires only on typing, not on setText, so writing back the FLASH base never
    // touches the model.
    connect(m_flashBase, &QLineEdit::textEdited, this, &CDevConfig::OnChanged);

    // Default; SetAskNewIds can replace it, for example with a function that needs no dialog.
    m_askNewIds = [this] { return RunAddDialog(); };
    m_model.Open();
    ShowEntries();
}

void CDevConfig::ShowEntries() {
    m_showing = true;
    m_entries->clear();
    for (const std::string& entry : m_model.Entries()) m_entries->addItem(Qs(entry));
    // A Selected() of -1 leaves the list with no current item.
    m_entries->setCurrentIndex(m_model.Selected());
    m_showing = false;
    if (m_model.Selected() >= 0) {
        ShowFields(m_model.Shown());
        return;
    }
    // A blank page: nothing to configure until an entry is added.
    m_showing = true;
    for (QComboBox* list : {m_board, m_eeprom, m_flash, m_flashAccess, m_ramFormat, m_romFormat})
        list->setCurrentIndex(-1);
    m_flashBase->clear();
    // Unchecking emits toggled only if the box was checked. The radios are therefore disabled
    // explicitly as well.
    m_localCpu->setChecked(false);
    m_bigEndian->setEnabled(false);
    m_littleEndian->setEnabled(false);
    m_showing = false;
}

void CDevConfig::ShowFields(const DeviceConfigFields& fields) {
    m_showing = true;
    m_board->setCurrentIndex(fields.boardEntry);
    m_flashBase->setText(Qs(fields.flashBase));
    m_localCpu->setChecked(fields.hasLocalCpu);
    // Set directly, because setChecked emits toggled only when the state actually changes.
    m_bigEndian->setEnabled(fields.hasLocalCpu);
    m_littleEndian->setEnabled(fields.hasLocalCpu);
    (fields.bigEndianCpu ? m_bigEndian : m_littleEndian)->setChecked(true);
    m_eeprom->setCurrentIndex(fields.eepromEntry);
    m_flash->setCurrentIndex(fields.flashEntry);
    m_flashAccess->setCurrentIndex(fields.flashAccessEntry);
    m_ramFormat->setCurrentIndex(fields.ramFormatEntry);
    m_romFormat->setCurrentIndex(fields.romFormatEntry);
    m_showing = false;
}

DeviceConfigFields CDevConfig::ReadFields() const {
    DeviceConfigFields fields;
    fields.boardEntry = m_board->currentIndex();
    fields.flashBase = m_flashBase->text().toStdString();
    fields.hasLocalCpu = m_localCpu->isChecked();
    // Only the big-endian radio is read; false means little-endian.
    fields.bigEndianCpu = m_bigEndian->isChecked();
    fields.eepromEntry = m_eeprom->currentIndex();
    fields.flashEntry = m_flash->currentIndex();
    fields.flashAccessEntry = m_flashAccess->currentIndex();
    fields.ramFormatEntry = m_ramFormat->currentIndex();
    fields.romFormatEntry = m_romFormat->currentIndex();
    return fields;
}

void CDevConfig::OnChanged() {
    // Only user edits mark the model touched; programmatic fills are skipped.
    if (!m_showing) m_model.Touch();
}

void CDevConfig::OnEntryChosen(int index) {
    // The fields are read before switching, so SelectEntry can store them for the entry being
    // left.
    DeviceConfigFields fields = ReadFields();
    if (m_model.SelectEntry(index, fields)) {
        ShowFields(m_model.Shown());
        return;
    }
    // The entry being left could not be stored: stay on it with the input in place.
    m_entries->setCurrentIndex(m_model.Selected());
    m_flashBase->setText(Qs(fields.flashBase));
}

std::optional<std::pair<std::string, std::string>> CDevConfig::RunAddDialog() {
    CAddDeviceDlg dialog(this, m_ctx.Ask());
    // Opens below the Add button, kept on the screen.
    dialog.adjustSize();
    // The corner is the Add button's bottom-left, in screen coordinates.
    QPoint corner = m_add->mapToGlobal(QPoint(0, m_add->height()));
    if (const QScreen* screen = m_add->screen()) {
        const QRect area = screen->availableGeometry();
        // std::max keeps clamp's upper bound at or above its lower one when the dialog is wider
        // than the area. Example: area from 0 to 1919, dialog 400 wide, corner x 1700 gives 1519.
        corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() - dialog.width())));
        corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() - dialog.height())));
    }
    dialog.move(corner);
    // A cancel yields nullopt, so OnAdd changes nothing.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return std::make_pair(dialog.VendorEdit()->text().toStdString(), dialog.DeviceEdit()->text().toStdString());
}

void CDevConfig::OnAdd() {
    const auto ids = m_askNewIds();
    if (!ids) return;
    DeviceConfigFields fields = ReadFields();
    const bool added = m_model.Add(ids->first, ids->second, fields);
    // The FLASH base is written back whether or not the add succeeded; the list is rebuilt only on
    // success.
    m_flashBase->setText(Qs(fields.flashBase));
    if (added) ShowEntries();
}

void CDevConfig::OnRemove() {
    // The model decides whether anything is removed; the page refreshes only then.
    if (m_model.Remove()) ShowEntries();
}

void CDevConfig::FocusFlashBase() {
    m_flashBase->setFocus();
    // With the text selected, the next keystroke replaces the refused value.
    m_flashBase->selectAll();
}

bool CDevConfig::Leave() {
    DeviceConfigFields fields = ReadFields();
    // The result tells the property sheet whether it may leave the page.
    const bool left = m_model.Leave(fields);
    m_showing = true;
    m_flashBase->setText(Qs(fields.flashBase));
    m_showing = false;
    return left;
}
