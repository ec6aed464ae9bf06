/*
 * Builds the Font page and fills it from the pane's font the first time it is shown. After that,
 * each change of face, style, size or effect is turned into a sample ConsoleFont through
 * SampleFont. The sample is shown in the label and the properties are marked changed. m_setUp does
 * double duty: SetUp runs only once, and change signals fired during the constructor or SetUp do
 * nothing.
 */
#include "app/ui/FontPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/ui/PaneFont.h"
#include "app/ui/UiText.h"

namespace {

// A list with its mnemonic label above it.
QVBoxLayout* Labelled(const char* text, QWidget* field) {
    auto* label = new QLabel(text);
    // The buddy makes the label's & mnemonic move focus to the list.
    label->setBuddy(field);
    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(field);
    return column;
}

}  // namespace

CCfgFont::CCfgFont(DeviceContext& ctx, const ConsoleFont& paneFont) : m_ctx(ctx), m_font(paneFont) {
    m_face = new QComboBox;
    m_face->setEditable(true);
    // A typed face name is not added to the list; currentText carries it.
    m_face->setInsertPolicy(QComboBox::NoInsert);
    m_style = new QComboBox;
    FillCombo(m_style, kFontStyles);
    m_size = new QComboBox;
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    // Typed sizes are limited to whole numbers from 1 to 200.
    m_size->setValidator(new QIntValidator(1, 200, m_size));
    for (const int size : kFontSizes) m_size->addItem(QString::number(size));
    m_strikeOut = new QCheckBox("Stri&keout");
    m_underline = new QCheckBox("&Underline");
    m_sampleText = new QLabel(Qs(kFontSampleText));
    m_sampleText->setAlignment(Qt::AlignCenter);
    m_sampleText->setMinimumHeight(72);

    auto* lists = new QGridLayout;
    lists->addLayout(Labelled("&Font:", m_face), 0, 0);
    lists->addLayout(Labelled("Font St&yle:", m_style), 0, 1);
    lists->addLayout(Labelled("&Size:", m_size), 0, 2);
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 2);
    lists->setColumnStretch(2, 1);

    auto* effects = new QGroupBox("Effects");
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(m_strikeOut);
    effectsLayout->addWidget(m_underline);
    effectsLayout->addStretch();
    auto* sample = new QGroupBox("Sample");
    auto* sampleLayout = new QVBoxLayout(sample);
    sampleLayout->addWidget(m_sampleText);
    auto* lower = new QHBoxLayout;
    lower->addWidget(effects, 1);
    lower->addWidget(sample, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(lower);
    layout->addStretch();

    const auto changed = [this] { OnChanged(); };
    connect(m_face, &QComboBox::currentTextChanged, this, changed);
    connect(m_style, &QComboBox::currentIndexChanged, this, changed);
    connect(m_size, &QComboBox::currentTextChanged, this, changed);
    connect(m_strikeOut, &QCheckBox::toggled, this, changed);
    connect(m_underline, &QCheckBox::toggled, this, changed);
}

void CCfgFont::SetUp() {
    if (m_setUp) return;
    const FontChoice choice = FontChoiceFrom(m_font, logicalDpiY());
    // Families are queried from the font database only when the page is first shown, not when the
    // sheet is built.
    m_face->addItems(QFontDatabase::families());
    m_face->setCurrentText(Qs(choice.face));
    m_style->setCurrentText(Qs(choice.style));
    m_size->setCurrentText(QString::number(choice.points));
    m_strikeOut->setChecked(choice.strikeOut);
    m_underline->setChecked(choice.underline);
    // Until a change, the sample label shows the pane's own font and m_sample stays empty.
    m_sampleText->setFont(ToQFont(m_font));
    m_setUp = true;
}

FontChoice CCfgFont::ReadChoice() const {
    FontChoice choice;
    choice.face = m_face->currentText().toStdString();
    choice.style = m_style->currentText().toStdString();
    // toInt gives 0 for text that is not a number, such as an emptied size field.
    choice.points = m_size->currentText().toInt();
    choice.strikeOut = m_strikeOut->isChecked();
    choice.underline = m_underline->isChecked();
    return choice;
}

void CCfgFont::OnChanged() {
    if (!m_setUp) return;
    // Any change after setup marks the properties changed, even one back to the original value.
    m_ctx.m_propsChanged = true;
    m_sample = SampleFont(m_font, ReadChoice(), logicalDpiY());
    m_sampleText->setFont(ToQFont(*m_sample));
}
