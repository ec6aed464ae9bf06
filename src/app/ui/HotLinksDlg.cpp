/*
 * Edits the document's hot link table in a dialog with one row per entry: an enabled box, a title
 * and a command line. A Browse button fills whichever file field last had focus. Rows are filled
 * from doc.HotLinks() at construction and written back only in accept, after FirstUnstorableEntry
 * finds no entry that cannot be stored. Otherwise a message is shown and focus goes to that row's
 * title. Focusing any text field, or clicking a check box, marks the document modified.
 */
#include "app/ui/HotLinksDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "app/HotLinkEditing.h"
#include "app/ui/DialogButtons.h"
#include "app/ui/QtPrompter.h"
#include "app/ui/UiText.h"

namespace {

// Frame, margins and cursor of a line edit around its text.
constexpr int kEditChrome = 16;
// What the dialog needs beside its two text columns: check boxes, margins.
constexpr int kRoomBesideTexts = 140;

int LongestText(const std::vector<QLineEdit*>& edits) {
    int longest = 0;
    for (const QLineEdit* edit : edits) longest = std::max(longest, edit->fontMetrics().horizontalAdvance(edit->text()));
    // Example: texts of 90 and 130 pixels give 146.
    return longest + kEditChrome;
}

std::optional<std::string> RunProgramDialog(QWidget* parent, const std::string& directory) {
    QFileDialog dialog(parent, "Browse", Qs(directory));
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString executables = "Executable Files (*)";
    dialog.setNameFilters({executables, "All Files (*)"});
    // Linux programs carry no extension: the first filter lists what may run.
    const auto applyFilter = [&dialog, executables](const QString& filter) {
        // Both name filters match "*", so the QDir filter alone makes the difference. The
        // executable filter lists directories plus executable files, and NoDot hides the "."
        // entry.
        dialog.setFilter(filter == executables ? QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDot
                                               : QDir::AllDirs | QDir::Files | QDir::NoDot);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applyFilter);
    // Applied once by hand, because filterSelected does not fire for the initial filter.
    applyFilter(executables);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace

CHotLinksDlg::CHotLinksDlg(QWidget* parent, CTarvikDoc& doc, Prompter& prompter)
    : QDialog(parent), m_doc(doc), m_prompter(prompter), m_promptOwner(prompter, PromptOwnerOf(this)) {
    setWindowTitle("Application Hot Links");
    // Kept in a member so another chooser can replace the file dialog.
    m_chooseProgram = [this](const std::string& directory) { return RunProgramDialog(this, directory); };

    auto* items = new QGroupBox("Customizable menu items");
    auto* grid = new QGridLayout(items);
    grid->addWidget(new QLabel("Add to menu"), 0, 0);
    grid->addWidget(new QLabel("Application Name"), 0, 1);
    grid->addWidget(new QLabel("Executable File"), 0, 2);
    const HotLinkTable& table = doc.HotLinks();
    for (size_t i = 0; i < kHotLinkCount; ++i) {
        Row& row = m_rows[i];
        row.enabled = new QCheckBox(QString::number(i + 1));
        row.enabled->setChecked(table[i].enabled);
        row.title = new QLineEdit(Qs(table[i].title));
        row.file = new QLineEdit(Qs(table[i].commandLine));
        // The start of a long command line is shown rather than its end.
        row.file->setCursorPosition(0);
        // Grid row 0 holds the headers, so entry i goes on row i + 1.
        const int line = static_cast<int>(i) + 1;
        grid->addWidget(row.enabled, line, 0);
        grid->addWidget(row.title, line, 1);
        grid->addWidget(row.file, line, 2);
        // The filter sees focus-in on every title and file field.
        row.title->installEventFilter(this);
        row.file->installEventFilter(this);
        // Touching the dialog counts as a change, as with any settings page.
        connect(row.enabled, &QCheckBox::clicked, this, [this] { m_doc.SetModified(); });
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);

    m_browse = new QPushButton("&Browse");
    // Without auto-default, Enter in a field goes to OK rather than Browse.
    m_browse->setAutoDefault(false);
    connect(m_browse, &QPushButton::clicked, this, &CHotLinksDlg::OnBrowse);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_browse);
    bottom->addStretch();
    bottom->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(items);
    layout->addLayout(bottom);
    // Minimum widths are set before sizeHint, so the initial size includes them.
    FitTexts();
    resize(sizeHint());
}

void CHotLinksDlg::FitTexts() {
    std::vector<QLineEdit*> titles, files;
    for (const Row& row : m_rows) {
        titles.push_back(row.title);
        files.push_back(row.file);
    }
    const int titleWidth = LongestText(titles);
    // Example: a 1920-pixel screen and a 200-pixel title column cap the file column at 1580.
    const int fileLimit = screen()->availableGeometry().width() - titleWidth - kRoomBesideTexts;
    const int fileWidth = std::min(LongestText(files), fileLimit);
    for (const Row& row : m_rows) {
        row.title->setMinimumWidth(titleWidth);
        // Resetting the cursor keeps the start of each title in view after the resize.
        row.title->setCursorPosition(0);
        row.file->setMinimumWidth(fileWidth);
    }
}

bool CHotLinksDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        m_doc.SetModified();
        // Only file fields become the target; focusing a title keeps the last file field as the
        // target.
        for (const Row& row : m_rows)
            if (watched == row.file) m_browseTarget = row.file;
    }
    // The base result is returned, so the focus event still reaches the field.
    return QDialog::eventFilter(watched, event);
}

void CHotLinksDlg::OnBrowse() {
    // Before any file field has had focus there is nothing to fill, so the user is told where to
    // click.
    if (!m_browseTarget) {
        m_prompter.Message("Position the cursor at the box where\n you want to enter the file name",
                           PromptIcon::Information);
        return;
    }
    // The browser starts in the directory derived from the field's present text; a cancel leaves
    // the text unchanged.
    if (const auto path = m_chooseProgram(BrowseDirectory(m_browseTarget->text().toStdString())))
        m_browseTarget->setText(Qs(*path));
}

void CHotLinksDlg::accept() {
    HotLinkTable table;
    for (size_t i = 0; i < kHotLinkCount; ++i)
        table[i] = {m_rows[i].title->text().toStdString(), m_rows[i].file->text().toStdString(),
                    m_rows[i].enabled->isChecked()};
    // The dialog stays open on the first entry that cannot be stored, and focus goes to its title.
    if (const auto entry = FirstUnstorableEntry(table)) {
        m_prompter.Message(TooLongText(*entry));
        m_rows[*entry].title->setFocus();
        return;
    }
    // The table is replaced only when every entry can be stored.
    m_doc.HotLinks() = table;
    QDialog::accept();
}
