/*
 * Builds the fill options dialog from the FillFields defaults: three mode buttons in FillMode
 * order, start, increment and size fields capped at eight characters, and a free-text pattern
 * field. Fields() gathers the typed text back into a FillFields. accept() parses that text with
 * ReadFillOptions. A complaint goes through the prompter and the dialog stays open. Only parsed
 * options are stored for Options(), so they are set just when the dialog ends accepted.
 */
#include "memory/ui/FillOptionsDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/QtPrompter.h"

namespace {

constexpr int kHexDigits = 8;
// Room for a pattern of a few values; the window's title fits above it.
const QString kFieldRoom(24, 'W');

QLineEdit* Field(const QString& text) {
    auto* edit = new QLineEdit(text);
    // The minimum width is the advance of 24 'W's in the field's own font, so it follows the font
    // in use.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(kFieldRoom));
    return edit;
}

QLineEdit* HexField(const QString& text) {
    QLineEdit* edit = Field(text);
    // Eight hex digits hold the largest 32-bit value.
    edit->setMaxLength(kHexDigits);
    return edit;
}

}  // namespace

CFillOptionsDlg::CFillOptionsDlg(QWidget* parent, Prompter& prompter)
    : QDialog(parent), m_prompter(prompter), m_promptOwner(prompter, PromptOwnerOf(this)) {
    setWindowTitle("Memory Fill Options");
    const FillFields start;

    auto* modes = new QGroupBox;
    auto* modesLayout = new QVBoxLayout(modes);
    // In FillMode order.
    const std::array<const char*, 3> captions{"Fill with random values", "Fill with sequential values",
                                              "Fill with Pattern"};
    // Button i stands for FillMode i, which ModeButton and Fields() both rely on.
    for (size_t i = 0; i < m_modes.size(); ++i) {
        m_modes[i] = new QRadioButton(captions[i]);
        modesLayout->addWidget(m_modes[i]);
    }
    // The default mode, Random, starts checked.
    ModeButton(start.mode)->setChecked(true);

    m_start = HexField(QString::fromStdString(start.start));
    m_increment = HexField(QString::fromStdString(start.increment));
    m_size = HexField(QString::fromStdString(start.size));
    m_pattern = Field(QString::fromStdString(start.pattern));
    auto* form = new QFormLayout;
    form->addRow("Start Value", m_start);
    form->addRow("Increment", m_increment);
    form->addRow("Size in bytes", m_size);
    form->addRow("Pattern", m_pattern);

    auto* buttons = new QDialogButtonBox;
    QPushButton* fill = buttons->addButton("Fill  Memory", QDialogButtonBox::AcceptRole);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    fill->setDefault(true);
    // Accepted goes to the overriding accept so the fields are checked first; Cancel goes straight
    // to QDialog::reject.
    connect(buttons, &QDialogButtonBox::accepted, this, &CFillOptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(modes);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // SetFixedSize holds the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

FillFields CFillOptionsDlg::Fields() const {
    FillFields fields;
    for (size_t i = 0; i < m_modes.size(); ++i)
        if (m_modes[i]->isChecked()) fields.mode = static_cast<FillMode>(i);
    fields.start = m_start->text().toStdString();
    fields.increment = m_increment->text().toStdString();
    fields.size = m_size->text().toStdString();
    fields.pattern = m_pattern->text().toStdString();
    return fields;
}

void CFillOptionsDlg::accept() {
    FillReading reading = ReadFillOptions(Fields());
    // Returning without QDialog::accept keeps the dialog open with the typed text intact.
    if (!reading.options) {
        m_prompter.Message(reading.complaint);
        return;
    }
    m_options = std::move(reading.options);
    QDialog::accept();
}
