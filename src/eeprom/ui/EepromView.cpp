/*
 * Builds a non-modal Qt dialog over an EepromEditor, which holds the values and rules. The view
 * only lays out widgets, forwards edits and button presses to the editor, and redraws from it. The
 * constructor must build the form before Initialise and Sync, because Sync writes into the field
 * widgets and offset radios that BuildForm creates. Every action that can change the editor
 * (write, refresh, load, save, detail) ends in Sync, which copies each field's text back and
 * rechecks the offset display. File choice and the bit-field dialog run through the stored
 * callables m_chooseFile and m_runDialog.
 */
#include "eeprom/ui/EepromView.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "access/ChipTypes.h"
#include "app/DataDirectory.h"
#include "app/ui/DialogButtons.h"
#include "app/ui/UiText.h"
#include "app/ui/WindowFit.h"
#include "eeprom/EepromClock.h"
#include "eeprom/EepromFile.h"
#include "regviews/ui/BitFieldDialog.h"

namespace {

// Extra field width, counted in widths of 'D', beyond the field's maximum length.
constexpr int kFieldPaddingChars = 2;
constexpr int kRowsPerColumn = 18;  // at most; a longer group continues in a further column
constexpr int kColumnsPerField = 4;  // offset, label, field, "->"
// The order in which boxes are built and placed. Groups whose caption is empty for the chip are
// skipped.
constexpr std::array<EepromGroup, 5> kGroupOrder{EepromGroup::Pci, EepromGroup::Local, EepromGroup::Runtime,
                                                 EepromGroup::Hidden, EepromGroup::Clock};

// The folder of the chip's shipped default image, when the program has one.
QString DefaultImageFolder(ChipType chip) {
    // Returns an empty string when the executable, its data directory or the chip's info cannot be
    // found; otherwise it returns <data>/eeprom/<simName>.
    const auto executable = RunningExecutable();
    const auto data = executable ? DataDirectoryFor(*executable) : std::nullopt;
    const ChipInfo* info = ChipInfoFor(chip);
    if (!data || !info) return {};
    return QString::fromStdString((*data / "eeprom" / std::string(info->simName)).string());
}

}  // namespace

// m_fields is sized from the editor's field count, so widget index i always matches editor field
// i.
CEepromView::CEepromView(std::unique_ptr<EepromEditor> editor, DeviceContext& ctx, QWidget* owner)
    : QDialog(owner), m_editor(std::move(editor)), m_ctx(ctx), m_fields(m_editor->FieldCount()),
      m_chooseFile([this](bool save) { return RunFileDialog(save); }), m_runDialog(RunBitFieldDialog) {
    setWindowTitle(Qs(m_editor->Title()));
    setModal(false);
    BuildForm();
    // Initialise runs once the widgets exist. Sync then copies the editor's texts and offset
    // display into them.
    m_editor->Initialise();
    Sync();
}

CEepromView::~CEepromView() = default;

void CEepromView::BuildForm() {
    auto* outer = new QVBoxLayout(this);
    auto* form = new QWidget(this);
    auto* groups = new QGridLayout(form);
    int boxes = 0;
    for (const EepromGroup group : kGroupOrder) {
        const std::string_view caption = m_editor->GroupCaption(group);
        if (caption.empty()) continue;
        auto* box = new QGroupBox(Qs(caption), this);
        auto* grid = new QGridLayout(box);
        // A group too long for one column is shared evenly between columns.
        int count = 0;
        for (size_t i = 0; i < m_editor->FieldCount(); ++i) count += m_editor->Field(i).group == group ? 1 : 0;
        // This rounds up. For example, 22 fields give columns = 2 and rowsPerColumn = 11, so they
        // fill 11 + 11 rather than 18 + 4; 18 or fewer fields keep one column.
        const int columns = (count + kRowsPerColumn - 1) / kRowsPerColumn;
        const int rowsPerColumn = columns > 1 ? (count + columns - 1) / columns : kRowsPerColumn;
        int line = 0;
        for (size_t i = 0; i < m_editor->FieldCount(); ++i) {
            if (m_editor->Field(i).group != group) continue;
            FieldWidgets& w = m_fields[i];
            const int row = line % rowsPerColumn;
            // Each field column spans four grid columns, so field 11 of a two-column group lands
            // at row 0, grid column 4.
            const int column = line / rowsPerColumn * kColumnsPerField;
            ++line;
            w.offset = new QLabel(box);
            auto* label = new QLabel(Qs(m_editor->Field(i).label), box);
            w.edit = new QLineEdit(box);
            // The editor's MaxChars bounds both the typed length and the box width.
            const int chars = static_cast<int>(m_editor->MaxChars(i));
            w.edit->setMaxLength(chars);
            w.edit->setFixedWidth(w.edit->fontMetrics().horizontalAdvance(QLatin1Char('D')) * (chars + kFieldPaddingChars));
            label->setBuddy(w.edit);
            // textEdited fires on user edits only, not on setText, so Sync's updates never feed
            // back into the editor.
            connect(w.edit, &QLineEdit::textEdited, this, [this, i](const QString& text) { m_editor->SetText(i, text.toStdString()); });
            grid->addWidget(w.offset, row, column);
            grid->addWidget(label, row, column + 1);
            grid->addWidget(w.edit, row, column + 2);
            if (m_editor->Detail(i)) {
                w.detail = new QPushButton(QStringLiteral("->"), box);
                w.detail->setAutoDefault(false);
                connect(w.detail, &QPushButton::clicked, this, [this, i] { OnDetail(i); });
                grid->addWidget(w.detail, row, column + 3);
            }
        }
        // Room to spare stays right of the fields, not between a label and its field.
        grid->setColumnStretch(grid->columnCount(), 1);
        // The PCI group stands beside the local one; later groups go below.
        groups->addWidget(box, boxes < 2 ? 0 : 1, boxes < 2 ? boxes : 0, Qt::AlignTop);
        // Counts placed boxes: the first two go to row 0, columns 0 and 1, and the third to row 1,
        // column 0.
        ++boxes;
    }

    auto* choice = new QGroupBox(Qs(kOffsetChoiceTitle), this);
    auto* choiceLayout = new QVBoxLayout(choice);
    auto* choiceGroup = new QButtonGroup(choice);
    for (const OffsetDisplay display : {OffsetDisplay::Eeprom, OffsetDisplay::Mapping}) {
        auto* radio = new QRadioButton(Qs(display == OffsetDisplay::Eeprom ? kEepromOffsetChoice : kMappingChoice), choice);
        // Indexed by the OffsetDisplay value, so Sync can check the radio for m_editor->Display()
        // directly.
        m_displayChoices[static_cast<size_t>(display)] = radio;
        choiceGroup->addButton(radio);
        choiceLayout->addWidget(radio);
        // Only the button turning on acts. Sync's setChecked also triggers this, re-applying the
        // editor's current display and relabelling offsets.
        connect(radio, &QRadioButton::toggled, this, [this, display](bool on) {
            if (!on) return;
            m_editor->SetDisplay(display);
            ShowLabels();
        });
    }
    auto* info = new QVBoxLayout;
    info->addWidget(choice);
    // An empty type text builds no type row at all.
    const std::string typeText = m_editor->EepromTypeText();
    if (!typeText.empty()) {
        auto* typeLine = new QHBoxLayout;
        typeLine->addWidget(new QLabel(Qs(kEepromTypeLabel), this));
        m_eepromType = new QLabel(Qs(typeText), this);
        typeLine->addWidget(m_eepromType);
        typeLine->addStretch();
        info->addLayout(typeLine);
    }
    if (!m_editor->Note().empty()) {
        m_note = new QLabel(Qs(m_editor->Note()), this);
        info->addWidget(m_note);
    }
    // The offset choice, EEPROM type and note share row 1, column 1, beside any third group box.
    groups->addLayout(info, 1, 1, Qt::AlignTop);
    // Spare room goes below and to the right of the groups.
    groups->setRowStretch(groups->rowCount(), 1);
    groups->setColumnStretch(groups->columnCount(), 1);
    m_scroll = MakeFormScroller(form, this);
    outer->addWidget(m_scroll);

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    const EepromMember& member = m_editor->Member();
    // Device buttons (write, refresh, OK) are created in every case but disabled when the editor
    // reports no device access; the file buttons stay enabled.
    const bool device = m_editor->DeviceButtonsEnabled();
    std::vector<QPushButton*> actions;
    actions.push_back(AddButton(member.writeText, [this] { OnWrite(false); }));
    actions.back()->setEnabled(device);
    if (!member.refreshText.empty()) {
        // A refresh rereads into the editor, so Sync must follow to show the new values.
        actions.push_back(AddButton(member.refreshText, [this] {
            m_editor->Refresh();
            Sync();
        }));
        actions.back()->setEnabled(device);
    }
    actions.push_back(AddButton(kLoadFileText, [this] { OnLoad(); }));
    actions.push_back(AddButton(member.saveText, [this] { OnSave(); }));
    if (member.moreButton)
        actions.push_back(AddButton(kMoreText, [this] { m_ctx.Ask().Message(std::string(kClockHelpText), PromptIcon::Information); }));
    QPushButton* ok = nullptr;
    if (!member.okText.empty()) {
        // The OK button writes and then closes, but only if the write succeeded.
        ok = AddButton(member.okText, [this] { OnWrite(true); });
        ok->setEnabled(device);
    }
    QPushButton* close = AddButton(m_editor->CloseText(), [this] { reject(); });
    AddButtonRow(buttons, actions, ok, close);
}

// Each button is remembered in m_buttons so Button() can find it by text. autoDefault is off so
// that Enter in a field presses no button.
QPushButton* CEepromView::AddButton(std::string_view text, std::function<void()> action) {
    auto* button = new QPushButton(Qs(text), this);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, std::move(action));
    m_buttons.push_back(button);
    return button;
}

// Compares the displayed text, "&" mnemonic included, and returns the first match or nullptr.
QPushButton* CEepromView::Button(std::string_view text) const {
    for (QPushButton* button : m_buttons)
        if (button->text() == Qs(text)) return button;
    return nullptr;
}

void CEepromView::Sync() {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const QString text = Qs(m_editor->Text(i));
        // Only differing texts are set, so a field being typed in keeps its cursor when the
        // editor's text already matches.
        if (m_fields[i].edit->text() != text) m_fields[i].edit->setText(text);
    }
    m_displayChoices[static_cast<size_t>(m_editor->Display())]->setChecked(true);
    ShowLabels();
}

void CEepromView::ShowLabels() {
    for (size_t i = 0; i < m_fields.size(); ++i) m_fields[i].offset->setText(Qs(m_editor->OffsetLabel(i)));
}

// Sync runs before focusing, so the selected text is the editor's text after the write. A field
// named by the outcome gets focus with its text selected.
void CEepromView::OnWrite(bool thenClose) {
    const EepromWriteOutcome outcome = m_editor->Write();
    Sync();
    if (outcome.focusField) {
        QLineEdit* edit = m_fields[*outcome.focusField].edit;
        edit->setFocus();
        edit->selectAll();
    }
    if (thenClose && outcome.written) close();
}

void CEepromView::OnLoad() {
    // A cancelled chooser returns nullopt and leaves the editor untouched.
    if (const auto path = m_chooseFile(false)) {
        m_editor->LoadFile(*path);
        Sync();
    }
}

void CEepromView::OnSave() {
    if (const auto path = m_chooseFile(true)) {
        m_editor->SaveFile(*path);
        Sync();
    }
}

void CEepromView::OnDetail(size_t field) {
    const EepromDetail* detail = m_editor->Detail(field);
    if (!detail) return;
    // The model starts from the value the editor derives for this field. A result, when the dialog
    // returns one, goes back through SetDetailResult, and Sync shows it.
    BitFieldModel model(*DetailLayout(*detail), m_editor->DetailValue(field), m_ctx);
    if (const auto value = m_runDialog(model, this)) m_editor->SetDetailResult(field, *value);
    Sync();
}

std::optional<std::string> CEepromView::RunFileDialog(bool save) {
    QFileDialog dialog(this, save ? tr("Save EEPROM Values As") : tr("Load EEPROM Values"));
    QStringList filters;
    for (const std::string_view filter : kEepromFileFilters) filters << Qs(filter);
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Only the file-utility form starts in the chip's default-image folder; otherwise the dialog
    // keeps its own starting folder.
    if (m_editor->FileUtility()) {
        const QString folder = DefaultImageFolder(m_editor->Member().chip);
        if (!folder.isEmpty()) dialog.setDirectory(folder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const std::string chosen = dialog.selectedFiles().front().toStdString();
    if (!save) return chosen;
    // A save path goes through WithEepromExtension together with the selected filter's index,
    // which follows kEepromFileFilters order.
    return WithEepromExtension(chosen, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
}

void CEepromView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FitToRoom runs on the first show only, so later hides and shows keep the user's size.
    if (m_shown) return;
    m_shown = true;
    FitToRoom(this, m_scroll);
}

// QDialog routes Escape here, as does the close button; sending it to close() makes every exit
// pass through closeEvent.
void CEepromView::reject() { close(); }

// Every way out closes the window; QDialog's own close would come back to reject().
void CEepromView::closeEvent(QCloseEvent* event) { event->accept(); }

// Returns nullptr when the chip has no member row or the editor's Open fails. The editor is built
// only after the member check.
QWidget* MakeEepromView(ChipType chip, DeviceContext& ctx, QWidget* owner) {
    if (!EepromMemberFor(chip)) return nullptr;
    auto editor = std::make_unique<EepromEditor>(chip, ctx);
    if (!editor->Open()) return nullptr;
    return new CEepromView(std::move(editor), ctx, owner);
}
