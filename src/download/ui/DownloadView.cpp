/*
 * Builds the dialog's controls and hands each click and edit to the DownloadWorkflow, which holds
 * the state; the workflow calls back through the WorkflowDisplay methods to fill the message list,
 * status line and progress, and ControlsChanged copies its state into every control. m_showing is
 * set while that copy runs, so the signals raised by setChecked and setEditText are not fed back
 * to the workflow as user edits. Downloads run on this thread, and PumpEvents lets clicks, Close
 * among them, arrive meanwhile. Every way of closing asks the workflow first, and the window stays
 * open while CloseOrCancel returns false.
 */
#include "download/ui/DownloadView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The image-type buttons in dialog order, with the format each stands for.
struct TypeButton {
    const char* text;
    ImageFormat format;
};
// The index of each entry is both its button group id and its slot in m_types, so a toggled id
// maps straight back to a format; "&" marks the keyboard mnemonic.
constexpr std::array<TypeButton, 4> kTypeButtons{{
    {"CO&FF", ImageCoff},
    {"Bi&nary", ImageBinary},
    {"I&BM ELF", ImageElf},
    {"&S-Record", ImageSrec},
}};

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Completion only offers: inline completion would put the rest of a longer
// remembered path behind what the user typed ("app.bin" becoming
// "app.bin.old"), and the download would take that.
QComboBox* EditableCombo() {
    // Created without a parent: the layout it is added to in BuildControls reparents it to the
    // dialog, which then owns it.
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
    combo->completer()->setCaseSensitivity(Qt::CaseSensitive);
    return combo;
}

}  // namespace

// Null stores fall back to the program's settings and the real clock. m_remembered and m_clock are
// declared before m_workflow, so they are built before the workflow that holds references to them
// and destroyed after it.
CDownloadView::CDownloadView(DeviceContext& ctx, QWidget* parent, std::unique_ptr<RememberedFilesStore> remembered,
                             std::unique_ptr<XmodemClock> clock)
    : QDialog(parent),
      m_remembered(remembered ? std::move(remembered) : std::make_unique<SettingsRememberedFiles>()),
      m_clock(clock ? std::move(clock) : std::make_unique<RealXmodemClock>()),
      m_workflow(std::make_unique<DownloadWorkflow>(ctx, static_cast<WorkflowDisplay&>(*this), *m_remembered, *m_clock)) {
    setWindowTitle("Download to IOP");
    setModal(false);
    BuildControls();
    Connect();
    // Open comes last, once the controls exist and are connected, because the display callbacks it
    // may raise write into them.
    m_workflow->Open();
}

CDownloadView::~CDownloadView() {
    // The application's override cursor is a stack; one left pushed by ShowWaitCursor would keep
    // the wait cursor after the dialog is gone.
    if (m_waitCursor) QApplication::restoreOverrideCursor();
}

void CDownloadView::BuildControls() {
    m_file = EditableCombo();
    m_file->setMinimumContentsLength(40);
    m_browse = new QPushButton("B&rowse");
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);

    auto* target = new QGroupBox("Download to/from:");
    m_ram = new QRadioButton("R&AM device");
    m_flash = new QRadioButton("FLAS&H device");
    m_reset = new QCheckBox("Reset I&OP after download");
    auto* targetLayout = new QVBoxLayout(target);
    targetLayout->addWidget(m_ram);
    targetLayout->addWidget(m_flash);
    targetLayout->addWidget(m_reset);

    auto* types = new QGroupBox("Image Type");
    auto* typesLayout = new QGridLayout(types);
    // Parented to the dialog, so it is deleted with it; the ids added below index kTypeButtons.
    m_typeGroup = new QButtonGroup(this);
    for (size_t i = 0; i < kTypeButtons.size(); ++i) {
        m_types[i] = new QRadioButton(kTypeButtons[i].text);
        m_typeGroup->addButton(m_types[i], static_cast<int>(i));
        // Two columns: indexes 0 and 1 fill row 0, indexes 2 and 3 row 1.
        typesLayout->addWidget(m_types[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }

    auto* addresses = new QGroupBox("Addresses");
    m_addressLabel = new QLabel;
    m_address = EditableCombo();
    m_entry = EditableCombo();
    auto* addressLayout = new QGridLayout(addresses);
    addressLayout->addWidget(m_addressLabel, 0, 0);
    addressLayout->addWidget(m_address, 0, 1);
    addressLayout->addWidget(new QLabel("CPU Entry Point (Hex):"), 1, 0);
    addressLayout->addWidget(m_entry, 1, 1);

    auto* choices = new QHBoxLayout;
    choices->addWidget(target);
    choices->addWidget(types);
    choices->addWidget(addresses, 1);

    m_messages = new QListWidget;
    m_messages->setSelectionMode(QAbstractItemView::NoSelection);
    m_messages->setMinimumHeight(160);
    m_status = new QLineEdit;
    m_status->setReadOnly(true);
    m_progress = new QProgressBar;
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progressText = new QLabel;
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_progressText);

    m_readBinary = new QPushButton("R&ead Binary");
    m_download = new QPushButton("&Download");
    m_download->setDefault(true);
    m_close = new QPushButton("&Close");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_readBinary);
    buttons->addWidget(m_download);
    buttons->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("File to download:"));
    layout->addLayout(fileRow);
    layout->addLayout(choices);
    layout->addWidget(new QLabel("Messages:"));
    layout->addWidget(m_messages, 1);
    layout->addWidget(m_status);
    layout->addLayout(progressRow);
    layout->addLayout(buttons);
}

void CDownloadView::Connect() {
    // toggled also fires for the button being unchecked, so only the newly checked one reaches the
    // workflow.
    connect(m_ram, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showing) m_workflow->SelectRam();
    });
    connect(m_flash, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showing) m_workflow->SelectFlash();
    });
    connect(m_reset, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_showing) m_workflow->SetResetAfterDownload(on);
    });
    connect(m_typeGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && !m_showing) m_workflow->SelectImageType(kTypeButtons[static_cast<size_t>(id)].format);
    });
    connect(m_file, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_showing) m_workflow->SetFileText(text.toStdString());
    });
    // activated is emitted only for a choice the user makes in the list, so no m_showing check is
    // needed here.
    connect(m_file, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) m_workflow->ChooseFile(static_cast<size_t>(index));
    });
    connect(m_address, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_showing) m_workflow->SetAddressText(text.toStdString());
    });
    connect(m_entry, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (!m_showing) m_workflow->SetEntryText(text.toStdString());
    });
    // The filter watches the popup list of remembered files so Delete can be caught there.
    m_file->view()->installEventFilter(this);
    connect(m_browse, &QPushButton::clicked, this, &CDownloadView::OnBrowse);
    connect(m_download, &QPushButton::clicked, this, [this] { m_workflow->Download(); });
    connect(m_readBinary, &QPushButton::clicked, this, &CDownloadView::OnReadBinary);
    connect(m_close, &QPushButton::clicked, this, &CDownloadView::OnCloseButton);
}

void CDownloadView::OnBrowse() {
    const BrowseRequest request = m_workflow->Browse();
    QStringList filters;
    for (const auto& filter : request.filters) filters << Q(filter);
    // value() gives an empty string when the workflow's index is past the list, leaving the
    // dialog's default filter.
    QString selected = filters.value(static_cast<qsizetype>(request.selectedFilter));
    const QString path =
        QFileDialog::getOpenFileName(this, "Open", Q(request.startFolder), filters.join(";;"), &selected);
    // An empty path means the dialog was cancelled; the workflow is not told.
    if (!path.isEmpty()) m_workflow->Browsed(path.toStdString());
}

void CDownloadView::OnReadBinary() {
    const auto request = m_workflow->ReadBinary();
    // No request means nothing is to be read now, and no dialog opens.
    if (!request) return;
    QStringList filters;
    for (const auto& filter : request->filters) filters << Q(filter);
    QFileDialog dialog(this, "Save As");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(Q(request->defaultSuffix));
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    // An empty string is passed when the dialog returned no file.
    m_workflow->ReadBinaryInto(chosen.isEmpty() ? std::string() : chosen.front().toStdString());
}

void CDownloadView::OnCloseButton() {
    // close() raises closeEvent, which asks CloseOrCancel again before calling Closing.
    if (m_workflow->CloseOrCancel()) close();
}

// Escape lands here, so it cancels or closes like the Close button instead of hiding the dialog.
void CDownloadView::reject() { OnCloseButton(); }

// Delete on the open file list forgets the highlighted entry.
bool CDownloadView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_file->view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        const int row = m_file->view()->currentIndex().row();
        if (row >= 0) m_workflow->ForgetFile(static_cast<size_t>(row));
        // The Delete key is swallowed even when no row is highlighted.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CDownloadView::closeEvent(QCloseEvent* event) {
    // The download runs below this event on the stack: it is cancelled,
    // and the window stays until it has ended.
    if (!m_workflow->CloseOrCancel()) {
        event->ignore();
        return;
    }
    m_workflow->Closing();
    event->accept();
}

// --- WorkflowDisplay ---------------------------------------------------------------------

void CDownloadView::MessageAdded(const std::string& line) {
    m_messages->addItem(Q(line));
    m_messages->scrollToBottom();
    // The download holds this thread, so painting now shows each line as it arrives instead of at
    // the next event pump.
    m_messages->repaint();
}

void CDownloadView::MessagesCleared() { m_messages->clear(); }

// Only the text is shown; whether the status also went to the list does not matter here.
void CDownloadView::StatusShown(const std::string& text, bool) {
    m_status->setText(Q(text));
    m_status->repaint();
}

void CDownloadView::ProgressShown(const TransferProgress& progress) {
    m_progress->setValue(progress.Percent());
    m_progressText->setText(Q(progress.Text()));
    m_progress->repaint();
    m_progressText->repaint();
}

void CDownloadView::ProgressCleared() {
    m_progress->setValue(0);
    m_progressText->clear();
}

void CDownloadView::PumpEvents() { QCoreApplication::processEvents(); }

void CDownloadView::ShowWaitCursor(bool busy) {
    // Each override pushed must be popped once, so only a change of state pushes or pops; repeated
    // calls with the same value do nothing.
    if (busy == m_waitCursor) return;
    m_waitCursor = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CDownloadView::ShowCombo(QComboBox* combo, const ComboState& state) {
    QStringList entries;
    for (const auto& entry : state.entries) entries << Q(entry);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    // The list is rebuilt only when its entries differ, since clear() also empties the edit text
    // and current index on every update.
    if (shown != entries) {
        combo->clear();
        combo->addItems(entries);
    }
    // Set only when it differs, so an unchanged text keeps the user's editing position.
    if (combo->currentText() != Q(state.text)) combo->setEditText(Q(state.text));
    combo->setEnabled(state.enabled);
}

void CDownloadView::ControlsChanged() {
    m_showing = true;
    const DownloadWorkflow& w = *m_workflow;
    ShowCombo(m_file, w.File());
    ShowCombo(m_address, w.Address());
    ShowCombo(m_entry, w.Entry());
    m_addressLabel->setText(Q(w.AddressLabel()));
    m_ram->setChecked(w.Target() == DownloadTarget::Ram);
    m_flash->setChecked(w.Target() == DownloadTarget::Flash);
    m_reset->setChecked(w.ResetAfterDownload());
    m_reset->setEnabled(w.ResetEnabled());
    // No button checked is a state of its own: exclusivity would forbid it.
    m_typeGroup->setExclusive(false);
    // Exactly one button ends up checked, or none when the workflow's image type matches no entry.
    for (size_t i = 0; i < kTypeButtons.size(); ++i) m_types[i]->setChecked(kTypeButtons[i].format == w.ImageType());
    m_typeGroup->setExclusive(true);
    m_browse->setEnabled(w.BrowseEnabled());
    m_download->setEnabled(w.DownloadEnabled());
    m_readBinary->setEnabled(w.ReadBinaryEnabled());
    m_readBinary->setToolTip(Q(w.ReadBinaryNote()));
    m_close->setText(Q(w.CloseText()));
    m_showing = false;
}

// The dialog is parented to `parent`, which deletes it.
QWidget* MakeDownloadView(DeviceContext& ctx, QWidget* parent) { return new CDownloadView(ctx, parent); }
