/*
 * Builds the Memory Display dialog around a MemoryWindowModel: the space and width choices, the
 * offset field, the line display and the action buttons. Each action copies the offset field into
 * the model and runs under a wait cursor. Show() then copies the model's offset text back, enables
 * Write Block once a block has been read and schedules a repaint. A false result returns the focus
 * to the offset field. Fill runs the options dialog first, then feeds a window-modal progress
 * dialog through the model's progress callback and clears that callback afterwards.
 */
#include "memory/ui/MemoryWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

#include "app/ui/DialogButtons.h"
#include "memory/ui/FillOptionsDlg.h"
#include "memory/ui/MemoryDisplay.h"

namespace {

constexpr int kOffsetDigits = 8;
// The fill's progress bar in thousandths; by default it appears once a fill
// has run this long.
constexpr int kProgressSteps = 1000;
constexpr int kProgressDelayMs = 500;

struct WidthChoice {
    int bytes;
    const char* caption;
};
// The widest width comes first, the order the buttons appear in.
constexpr std::array<WidthChoice, 3> kWidths{{{4, "32 Bit"}, {2, "16 Bit"}, {1, "8 Bit"}}};

// The length is passed because a string_view need not end in a null.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::optional<FillOptions> RunFillDialog(QWidget* parent, Prompter& prompter) {
    CFillOptionsDlg dialog(parent, prompter);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The options are copied out before the dialog is destroyed.
    return dialog.Options();
}

// The wait cursor while it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

CMemoryWindow::CMemoryWindow(std::unique_ptr<MemoryWindowModel> model, DeviceContext& ctx, QWidget* parent)
    : QDialog(parent), m_model(std::move(model)), m_ctx(ctx), m_fillProgressDelayMs(kProgressDelayMs) {
    setWindowTitle("Memory Display");
    // Captures this, so the prompter is looked up when the fill dialog runs.
    m_runFillDialog = [this](QWidget* owner) { return RunFillDialog(owner, m_ctx.Ask()); };

    m_caption = new QLabel(FromView(m_model->OffsetCaption()));
    m_offset = new QLineEdit(QString::fromStdString(m_model->OffsetText()));
    m_offset->setMaxLength(kOffsetDigits);
    // Eight digits plus four characters of room, measured in 'W's.
    m_offset->setFixedWidth(m_offset->fontMetrics().horizontalAdvance(QString(kOffsetDigits + 4, 'W')));
    m_caption->setBuddy(m_offset);
    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(m_caption);
    offsetRow->addWidget(m_offset);
    offsetRow->addStretch();

    auto* choices = new QHBoxLayout;
    choices->addWidget(MakeSpaces());
    choices->addWidget(MakeWidths());

    m_display = new CMemoryDisplay(m_model->Lines());
    // repaint draws at once, unlike update, so each line shows while a slow link reads the rest.
    m_model->onLineShown = [this] { m_display->repaint(); };

    m_read = new QPushButton("&Read Block");
    m_next = new QPushButton("&Next Block");
    m_write = new QPushButton("&Write Block");
    m_fill = new QPushButton("Memory &Fill");
    m_cancel = new QPushButton("&Cancel");
    // As the default button, Read Block runs when Enter is pressed in the offset field.
    m_read->setDefault(true);
    connect(m_read, &QPushButton::clicked, this, [this] { Run([this] { return m_model->ReadBlock(); }); });
    connect(m_next, &QPushButton::clicked, this, [this] { Run([this] { return m_model->NextBlock(); }); });
    connect(m_write, &QPushButton::clicked, this, [this] { Run([this] { return m_model->WriteBlock(); }); });
    connect(m_fill, &QPushButton::clicked, this, &CMemoryWindow::Fill);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    const std::array<QPushButton*, 4> actions{m_read, m_next, m_write, m_fill};
    AddButtonRow(buttons, actions, nullptr, m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addLayout(offsetRow);
    layout->addWidget(m_display, 1);
    layout->addLayout(buttons);
    // Before any read, Show leaves Write Block disabled.
    Show();
    m_offset->setFocus();
    m_offset->selectAll();
}

QGroupBox* CMemoryWindow::MakeSpaces() {
    m_spaceGroup = new QGroupBox("Memory Spaces and Buffer");
    auto* layout = new QHBoxLayout(m_spaceGroup);
    auto* group = new QButtonGroup(m_spaceGroup);
    for (const MemorySpaceInfo& info : kMemorySpaces) {
        auto* button = new QRadioButton(FromView(info.button));
        // Unmapped spaces are disabled; comparing an empty optional with a space is false, so with
        // no mapped space nothing is checked.
        button->setEnabled(m_model->SpaceEnabled(info.space));
        button->setChecked(m_model->Space() == info.space);
        group->addButton(button);
        layout->addWidget(button);
        m_spaces[static_cast<size_t>(info.space)] = button;
        // Updates the model and then the caption that the model now gives.
        connect(button, &QRadioButton::clicked, this, [this, space = info.space] {
            m_model->SelectSpace(space);
            m_caption->setText(FromView(m_model->OffsetCaption()));
        });
    }
    // In serial mode addresses are local, so the whole space group is disabled.
    m_spaceGroup->setEnabled(!m_model->SerialMode());
    return m_spaceGroup;
}

QGroupBox* CMemoryWindow::MakeWidths() {
    auto* box = new QGroupBox("Read / Write data in");
    auto* layout = new QHBoxLayout(box);
    for (size_t i = 0; i < kWidths.size(); ++i) {
        m_widths[i] = new QRadioButton(kWidths[i].caption);
        // The default width of 4 checks "32 Bit".
        m_widths[i]->setChecked(kWidths[i].bytes == m_model->Width());
        layout->addWidget(m_widths[i]);
        // A new width takes effect at the next action; the lines shown stay as read.
        connect(m_widths[i], &QRadioButton::clicked, this, [this, bytes = kWidths[i].bytes] { m_model->SetWidth(bytes); });
    }
    return box;
}

QRadioButton* CMemoryWindow::WidthButton(int bytes) const {
    for (size_t i = 0; i < kWidths.size(); ++i)
        if (kWidths[i].bytes == bytes) return m_widths[i];
    // nullptr for a width the table does not offer.
    return nullptr;
}

void CMemoryWindow::Run(const std::function<bool()>& action) {
    // The model parses what is typed now, not the text it last showed.
    m_model->SetOffsetText(m_offset->text().toStdString());
    bool accepted = true;
    {
        WaitCursor wait;
        accepted = action();
    }
    Show();
    if (!accepted) {
        m_offset->setFocus();
        m_offset->selectAll();
    }
}

void CMemoryWindow::Fill() {
    const auto options = m_runFillDialog(this);
    if (!options) return;
    // A long fill (a slow link, a large size) shows how far it has come and
    // can be cancelled; a short one is over before the dialog would appear.
    QProgressDialog progress("Filling memory...", "Cancel", 0, kProgressSteps, this);
    progress.setWindowTitle("Memory Fill");
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only when the fill runs longer than the delay.
    progress.setMinimumDuration(m_fillProgressDelayMs);
    // Without this, reaching the maximum would reset and hide the dialog.
    progress.setAutoReset(false);
    m_model->onFillProgress = [&progress](uint64_t done, uint64_t total) {
        // The callback runs only while done < total, so total is never 0; 0x2000 of 0x8000 gives
        // 0x2000 × 1000 / 0x8000 = 250, a quarter of the bar.
        progress.setValue(static_cast<int>(done * kProgressSteps / total));
        return !progress.wasCanceled();
    };
    // options and progress are locals that outlive Run, which returns only when the fill ends.
    Run([this, &options] { return m_model->Fill(*options); });
    // Cleared so the model keeps no callback pointing at the destroyed progress dialog.
    m_model->onFillProgress = nullptr;
}

void CMemoryWindow::Show() {
    m_offset->setText(QString::fromStdString(m_model->OffsetText()));
    m_write->setEnabled(m_model->BlockRead());
    m_display->update();
}

QWidget* MakeMemoryWindow(const ToolWindowEnv& env, const ToolView&) {
    // The variables are refreshed first because the model reloads its variable table in its
    // constructor.
    if (env.console.refreshVariables) env.console.refreshVariables();
    return new CMemoryWindow(std::make_unique<MemoryWindowModel>(env.ctx), env.ctx, &env.parent);
}
