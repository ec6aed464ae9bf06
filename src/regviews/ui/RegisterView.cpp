/*
 * CRegisterView builds a non-modal window from the rows of a RegisterViewModel and sends every
 * user action through a ViewProtocol made from that model. After each action it redraws the
 * widgets from the model with Sync. The constructor tries form shapes from widest to narrowest
 * until one fits the room, wraps the form in a scroller, and adds the protocol's buttons. Control
 * clicks, field edits, Enter, focus-out and every way of closing become ViewActions, and Run
 * applies them. m_busy stops focus changes made during a protocol call from committing, and
 * m_closing lets the close event through once the protocol has agreed.
 */
#include "regviews/ui/RegisterView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "app/ui/DialogButtons.h"
#include "app/ui/WindowFit.h"
#include "regviews/ui/BitFieldDialog.h"

namespace {

// Copies by pointer and length, so the view need not be null-terminated.
QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Fields are this many character widths wider than their content; a field of 8 characters is 10
// widths of 'D' wide.
constexpr int kFieldPaddingChars = 2;
// Fixed width of SizeText controls, used in MakeControl instead of the control's own digit count.
constexpr int kSizeChars = 13;          // 4,294,967,296
// A row wrapped into the k-th set of columns starts at grid column k times 5.
constexpr int kColumnsPerRow = 5;        // offset, label, field, details, controls
// Past the seventh Details button of a group, a button gets no mnemonic at all.
constexpr int kDetailsMnemonics = 7;  // the letters of "Details"
// The hooks word bits of a register's low byte: its values give every wording.
constexpr uint32_t kDescribedValues = 0x100;

// How the rows are arranged: a long list of rows continues in further
// columns, and group boxes stand side by side, while the form fits the
// screen's width; otherwise they go one below the other and the form scrolls.
struct FormShape {
    // Rows placed in one set of columns before the next set begins.
    int rowsPerColumn;
    // Group boxes placed side by side on one line of the sections grid.
    int sectionsPerLine;
};
constexpr int kRowsPerColumn = 20;
constexpr int kSectionsPerLine = 2;
constexpr int kOneColumn = std::numeric_limits<int>::max();
// BuildForm tries these in order: wrapped rows with two boxes per line, then one box per line,
// then a single column that never wraps. The last one is kept even when it does not fit.
constexpr std::array<FormShape, 3> kShapes{{{kRowsPerColumn, kSectionsPerLine}, {kRowsPerColumn, 1}, {kOneColumn, 1}}};

// A Details button stands right beside the field it opens.
enum Column { OffsetColumn, LabelColumn, FieldColumn, DetailsColumn, ControlsColumn };

// A control made of a caption and its widget keeps to its own width.
QWidget* CaptionedBox(QWidget* parent, QHBoxLayout*& row) {
    // The Maximum horizontal policy keeps the box from growing past its hint. The caller gets the
    // inner layout through `row` and fills it.
    auto* box = new QWidget(parent);
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    return box;
}

}  // namespace

// The initializers depend on declaration order: m_model is set before MakeViewProtocol and
// RowCount read through it.
CRegisterView::CRegisterView(std::unique_ptr<RegisterViewModel> model, QWidget* owner)
    : QDialog(owner), m_model(std::move(model)), m_protocol(MakeViewProtocol(*m_model)), m_rows(m_model->RowCount()),
      m_runDialog(RunBitFieldDialog) {
    setWindowTitle(Qs(m_model->Group().caption));
    setModal(false);
    m_model->Display();
    BuildForm();
    // The widgets are created without values; this first Sync fills in offsets, texts and control
    // states.
    Sync();
}

CRegisterView::~CRegisterView() = default;

void CRegisterView::BuildForm() {
    auto* outer = new QVBoxLayout(this);
    const QWidget* where = parentWidget() ? parentWidget() : this;
    // The scroll bar's width and the outer margins are subtracted, so a form that fits still fits
    // if a vertical scroll bar appears.
    const int room = WindowRoom(where).width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) -
                     outer->contentsMargins().left() - outer->contentsMargins().right();
    QWidget* form = nullptr;
    for (const FormShape& shape : kShapes) {
        // The rejected form from the previous attempt is freed here; on the first pass `form` is
        // null and delete does nothing.
        delete form;
        form = MakeForm(shape.rowsPerColumn, shape.sectionsPerLine);
        form->ensurePolished();
        // Forces the layout to compute now, so sizeHint reflects the real grid before the window
        // is shown.
        form->layout()->activate();
        // If no shape fits, the loop ends holding the one-column form.
        if (form->sizeHint().width() <= room) break;
    }
    m_scroll = MakeFormScroller(form, this);
    outer->addWidget(m_scroll);
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    AddButtons(buttons);
}

QWidget* CRegisterView::MakeForm(int rowsPerColumn, int sectionsPerLine) {
    // Every attempt creates new widgets, so the row table is cleared and holds only the kept
    // form's pointers at the end.
    m_rows.assign(m_model->RowCount(), {});
    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    // Rows without a section first; then one group box per section. A long
    // list of rows continues in a further column.
    auto* plain = new QGridLayout;
    formLayout->addLayout(plain);
    auto* sections = new QGridLayout;
    formLayout->addLayout(sections);
    // Per section name: its box's grid and the number of rows placed in it so far. The keys point
    // into the model's rows.
    std::map<std::string_view, std::pair<QGridLayout*, int>> boxes;
    int plainRows = 0;
    for (size_t row = 0; row < m_model->RowCount(); ++row) {
        const std::string_view section = m_model->Row(row).section;
        if (section.empty()) {
            MakeRow(row, form, plain, plainRows % rowsPerColumn, plainRows / rowsPerColumn * kColumnsPerRow);
            ++plainRows;
            continue;
        }
        if (!boxes.count(section)) {
            auto* box = new QGroupBox(Qs(section), form);
            // Boxes are numbered in order of first appearance; with two per line, box index 2
            // lands on grid row 1, column 0.
            const int index = static_cast<int>(boxes.size());
            sections->addWidget(box, index / sectionsPerLine, index % sectionsPerLine, Qt::AlignTop);
            boxes[section] = {new QGridLayout(box), 0};
        }
        auto& [grid, lines] = boxes[section];
        MakeRow(row, grid->parentWidget(), grid, lines % rowsPerColumn, lines / rowsPerColumn * kColumnsPerRow);
        ++lines;
    }
    // Room to spare goes to the right of every grid, so that a button stays beside its field.
    plain->setColumnStretch(plain->columnCount(), 1);
    sections->setColumnStretch(sections->columnCount(), 1);
    for (auto& [name, box] : boxes) box.first->setColumnStretch(box.first->columnCount(), 1);
    formLayout->addStretch();
    // Runs after all rows exist, because the letters depend on how many Details buttons each
    // section holds.
    GiveDetailsMnemonics();
    return form;
}

// The Details buttons of one group box answer to different letters of their
// text; those outside the boxes follow on from the letters the boxes use.
void CRegisterView::GiveDetailsMnemonics() {
    // inSection counts buttons per section. mostInASection is the largest such count and, in the
    // second pass, the running ordinal for unboxed rows.
    std::map<std::string_view, int> inSection;
    int mostInASection = 0;
    // Pass 0 labels the boxed rows and pass 1 the unboxed ones. With sections holding 2 and 3
    // buttons, the first unboxed button gets ordinal 3, giving "Det&ails...".
    for (size_t pass = 0; pass < 2; ++pass) {
        for (size_t row = 0; row < m_rows.size(); ++row) {
            const RegisterRow& r = m_model->Row(row);
            const bool boxed = !r.section.empty();
            // Rows without a Details button, and partial parts (labelled "->"), are skipped.
            if (!m_rows[row].details || !r.part.Whole() || boxed != (pass == 0)) continue;
            int& ordinal = boxed ? inSection[r.section] : mostInASection;
            QString text = tr("Details...");
            if (ordinal < kDetailsMnemonics) text.insert(ordinal, QLatin1Char('&'));
            m_rows[row].details->setText(text);
            ++ordinal;
            if (boxed) mostInASection = std::max(mostInASection, ordinal);
        }
    }
}

QWidget* CRegisterView::MakeRow(size_t row, QWidget* parent, QGridLayout* grid, int line, int first) {
    const RegisterRow& r = m_model->Row(row);
    RowWidgets& w = m_rows[row];
    w.offset = new QLabel(parent);
    auto* label = new QLabel(Qs(r.label), parent);
    w.edit = new QLineEdit(parent);
    // MaxChars both caps the typed length and sets the field's width.
    const int chars = static_cast<int>(m_model->MaxChars(row));
    w.edit->setMaxLength(chars);
    w.edit->setFixedWidth(w.edit->fontMetrics().horizontalAdvance(QLatin1Char('D')) * (chars + kFieldPaddingChars));
    w.edit->setReadOnly(!m_model->Editable(row));
    // A value its controls decode has no number of its own.
    w.edit->setVisible(!r.noField);
    // The filter lets a focus-out from this field reach eventFilter, where leaving the field is
    // committed.
    w.edit->installEventFilter(this);
    label->setBuddy(w.edit);
    connect(w.edit, &QLineEdit::textEdited, this, [this, row](const QString& text) { m_model->SetText(row, text.toStdString()); });
    grid->addWidget(w.offset, line, first + OffsetColumn);
    grid->addWidget(label, line, first + LabelColumn);
    grid->addWidget(w.edit, line, first + FieldColumn);

    // All of the row's controls share one widget in ControlsColumn. w.controls is sized before
    // MakeControl indexes it.
    if (!r.controls.empty()) {
        auto* controls = new QWidget(parent);
        auto* h = new QHBoxLayout(controls);
        h->setContentsMargins(0, 0, 0, 0);
        w.controls.resize(r.controls.size());
        for (size_t c = 0; c < r.controls.size(); ++c) h->addWidget(MakeControl(row, c, controls));
        h->addStretch();
        grid->addWidget(controls, line, first + ControlsColumn);
    }
    // A Details button only where the dialog's layout exists.
    if (r.dialog != DialogId::None && FindDialogLayout(r.dialog)) {
        // Whole parts get "Details...", which GiveDetailsMnemonics relabels with a mnemonic later.
        w.details = new QPushButton(r.part.Whole() ? tr("Details...") : QStringLiteral("->"), parent);
        w.details->setAutoDefault(false);
        connect(w.details, &QPushButton::clicked, this, [this, row] { OpenDetails(row); });
        grid->addWidget(w.details, line, first + DetailsColumn);
    }
    return w.edit;
}

QWidget* CRegisterView::MakeControl(size_t row, size_t control, QWidget* parent) {
    const BitControl& c = m_model->Row(row).controls[control];
    auto& widgets = m_rows[row].controls[control];
    // Clicks arriving while a protocol action or Details dialog runs are dropped.
    const auto choose = [this, row, control](int choice) {
        if (m_busy) return;
        Run(m_protocol->ControlChosen(row, control, choice));
    };
    switch (c.kind) {
        case ControlKind::Check: {
            auto* check = new QCheckBox(Qs(c.label), parent);
            if (c.indicator) check->setFocusPolicy(Qt::NoFocus);  // nothing for the keyboard to change
            // A check box reports choice 1 when checked and 0 when cleared.
            connect(check, &QCheckBox::clicked, this, [choose](bool on) { choose(on ? 1 : 0); });
            widgets.push_back(check);
            return check;
        }
        case ControlKind::Radio: {
            QHBoxLayout* h = nullptr;
            QWidget* box = CaptionedBox(parent, h);
            for (size_t i = 0; i < c.choices.size(); ++i) {
                auto* radio = new QRadioButton(Qs(c.choices[i].label), box);
                radio->setAutoExclusive(false);  // a code without a button leaves all of them off
                if (c.indicator) radio->setFocusPolicy(Qt::NoFocus);
                // A radio button reports its own index in the choice list.
                connect(radio, &QRadioButton::clicked, this, [choose, i] { choose(static_cast<int>(i)); });
                h->addWidget(radio);
                widgets.push_back(radio);
            }
            return box;
        }
        case ControlKind::Combo: {
            QHBoxLayout* h = nullptr;
            QWidget* box = CaptionedBox(parent, h);
            auto* combo = new QComboBox(box);
            for (const Choice& choice : c.choices) combo->addItem(Qs(choice.label));
            // activated fires only on the user's choice, not when Sync sets the index.
            connect(combo, &QComboBox::activated, this, [choose](int index) { choose(index); });
            h->addWidget(new QLabel(Qs(c.label), box));
            h->addWidget(combo);
            widgets.push_back(combo);
            return box;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(Qs(c.label), parent);
            button->setAutoDefault(false);
            // A push button always reports choice 1.
            connect(button, &QPushButton::clicked, this, [choose] { choose(1); });
            widgets.push_back(button);
            return button;
        }
        case ControlKind::Text: {
            QHBoxLayout* h = nullptr;
            QWidget* box = CaptionedBox(parent, h);
            auto* text = new QLabel(box);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // As wide as its longest wording, so that a new value moves nothing beside it.
            int widest = 0;
            // Measures the described text of every value below kDescribedValues; without a
            // describe function the width stays 0.
            for (uint32_t value = 0; c.describe && value < kDescribedValues; ++value)
                widest = std::max(widest, text->fontMetrics().size(0, Qs(c.describe(value))).width());
            text->setMinimumWidth(widest);
            h->addWidget(new QLabel(Qs(c.label), box));
            h->addWidget(text);
            widgets.push_back(text);
            return box;
        }
        case ControlKind::Digits:
        case ControlKind::SizeText: {
            QHBoxLayout* h = nullptr;
            QWidget* box = CaptionedBox(parent, h);
            auto* text = new QLineEdit(box);
            text->setReadOnly(true);
            text->setFocusPolicy(Qt::NoFocus);
            // SizeText uses the fixed kSizeChars; Digits uses the control's own digit count.
            const int chars = c.kind == ControlKind::SizeText ? kSizeChars : c.digits;
            text->setFixedWidth(text->fontMetrics().horizontalAdvance(QLatin1Char('D')) * (chars + kFieldPaddingChars));
            h->addWidget(new QLabel(Qs(c.label), box));
            h->addWidget(text);
            widgets.push_back(text);
            return box;
        }
    }
    // Reached only for a kind that no case names; an empty placeholder keeps the row layout
    // intact.
    return new QWidget(parent);
}

void CRegisterView::AddButtons(QBoxLayout* layout) {
    // Every button is recorded in m_buttons for Button(text), and its action is called only at
    // click time.
    const auto make = [this](const QString& text, std::function<ViewAction()> action) {
        auto* button = new QPushButton(text, this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, action] { Run(action()); });
        m_buttons.push_back(button);
        return button;
    };
    std::vector<QPushButton*> actions;
    // Apply appears only for the deferred protocol, and Refresh only when the group has one.
    if (m_model->Group().protocol == EditProtocol::Deferred)
        actions.push_back(make(tr("A&pply"), [this] { return m_protocol->Apply(); }));
    if (m_model->Group().hasRefresh) actions.push_back(make(tr("&Refresh"), [this] { return m_protocol->Refresh(); }));
    m_ok = make(tr("OK"), [this] { return m_protocol->Ok(); });
    QPushButton* cancel = make(tr("Cancel"), [this] { return m_protocol->Cancel(); });
    AddButtonRow(layout, actions, m_ok, cancel);
}

// Compares the full text, including the '&' marker, so "A&pply" finds Apply and "Apply" finds
// nothing.
QPushButton* CRegisterView::Button(std::string_view text) const {
    for (QPushButton* button : m_buttons)
        if (button->text() == Qs(text)) return button;
    return nullptr;
}

// Rereads every row's offset label, field text, and each control's state and enabled flag from the
// model.
void CRegisterView::Sync() {
    for (size_t row = 0; row < m_model->RowCount(); ++row) {
        RowWidgets& w = m_rows[row];
        w.offset->setText(Qs(m_model->OffsetLabel(row)));
        const QString text = Qs(m_model->Text(row));
        // Setting text only when it differs keeps the cursor and selection in a field being typed
        // into.
        if (w.edit->text() != text) w.edit->setText(text);
        const auto& controls = m_model->Row(row).controls;
        for (size_t c = 0; c < controls.size(); ++c) {
            const int state = m_model->ControlState(row, c);
            const bool enabled = m_model->ControlEnabled(row, c);
            for (size_t i = 0; i < w.controls[c].size(); ++i) {
                QWidget* widget = w.controls[c][i];
                // Blocks the widget's signals, so updates made here do not run the connected
                // handlers.
                const QSignalBlocker block(widget);
                widget->setEnabled(enabled);
                // State means a combo index, a radio choice (a state with no matching button
                // leaves all radios off), or on/off for a check box. Edits and labels show
                // ControlText, and push buttons only change their enabled flag.
                if (auto* combo = qobject_cast<QComboBox*>(widget)) combo->setCurrentIndex(state);
                else if (auto* radio = qobject_cast<QRadioButton*>(widget)) radio->setChecked(state == static_cast<int>(i));
                else if (auto* check = qobject_cast<QCheckBox*>(widget)) check->setChecked(state != 0);
                else if (auto* shown = qobject_cast<QLineEdit*>(widget)) shown->setText(Qs(m_model->ControlText(row, c)));
                else if (auto* words = qobject_cast<QLabel*>(widget)) words->setText(Qs(m_model->ControlText(row, c)));
            }
        }
    }
}

void CRegisterView::Run(const ViewAction& action) {
    // Syncs first, so focus and selection land on the updated text.
    Sync();
    if (action.focusField) {
        QLineEdit* edit = m_rows[*action.focusField].edit;
        edit->setFocus();
        edit->selectAll();
    }
    if (action.close) {
        // Set before close() so closeEvent accepts without asking the protocol's Cancel again, and
        // eventFilter and reject ignore the closing window.
        m_closing = true;
        close();
    }
}

void CRegisterView::OpenDetails(size_t row) {
    // Busy through both the protocol call and the modal dialog, so losing focus to the dialog
    // commits nothing.
    m_busy = true;
    const DetailsRequest request = m_protocol->OpenDetails(row);
    // The protocol may refuse to open the dialog and return an action instead.
    if (!request.open) {
        m_busy = false;
        Run(request.action);
        return;
    }
    const DialogLayout& layout = *FindDialogLayout(m_model->Row(row).dialog);
    const std::string title = m_model->DialogTitle(row);
    BitFieldModel dialog(layout, request.value, m_model->Context(), {request.writeMode, request.offset}, title);
    // Defaults to RunBitFieldDialog; accepted holds the dialog's value after OK and nothing after
    // Cancel.
    const auto accepted = m_runDialog(dialog, this);
    const ViewAction action = m_protocol->DetailsClosed(row, accepted);
    // m_busy is cleared before Run, so a focus move Run makes is handled like a user's.
    m_busy = false;
    Run(action);
}

std::optional<size_t> CRegisterView::RowOfEdit(QObject* object) const {
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].edit == object) return row;
    return std::nullopt;
}

bool CRegisterView::eventFilter(QObject* watched, QEvent* event) {
    // Only focus-out events act, and only when no action is running and the window is not closing.
    // The event always continues to QDialog.
    if (event->type() == QEvent::FocusOut && !m_busy && !m_closing) {
        const auto row = RowOfEdit(watched);
        const auto* focus = static_cast<QFocusEvent*>(event);
        // Only a move to another window of the program commits; leaving the program does not.
        const bool leftProgram = focus->reason() == Qt::ActiveWindowFocusReason && !QApplication::activeWindow();
        if (row && !leftProgram) {
            // FieldLeft's result is not used; Sync then redraws whatever it changed.
            m_busy = true;
            m_protocol->FieldLeft(*row);
            m_busy = false;
            Sync();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CRegisterView::keyPressEvent(QKeyEvent* event) {
    // Keys other than Return and Enter go to QDialog, which turns Escape into reject().
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    m_busy = true;
    ViewAction action;
    // Enter goes to a different protocol call depending on whether focus is on a field, on OK, or
    // elsewhere.
    if (const auto row = RowOfEdit(focus)) action = m_protocol->EnterOnField(*row);
    else if (focus == m_ok) action = m_protocol->EnterOnOk();
    else action = m_protocol->EnterElsewhere();
    m_busy = false;
    Run(action);
}

void CRegisterView::reject() {
    // Once closing, Escape does nothing; otherwise close() routes through closeEvent and the
    // protocol.
    if (m_closing) return;
    close();
}

// Every way out (OK, Cancel, Escape, the close box) ends here; only the
// protocol's answer lets the window go.
void CRegisterView::closeEvent(QCloseEvent* event) {
    // A close the protocol has not yet agreed to (close box, Escape) asks Cancel first.
    if (!m_closing) {
        m_busy = true;
        const ViewAction action = m_protocol->Cancel();
        m_busy = false;
        if (!action.close) {
            // A refusal keeps the window open and applies the protocol's action.
            event->ignore();
            Run(action);
            return;
        }
        m_closing = true;
    }
    event->accept();
}

void CRegisterView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The fitting and placing below happen on the first show only.
    if (m_shown) return;
    m_shown = true;
    // Styles settle the buttons' sizes only now.
    FitToRoom(this, m_scroll);
    // A write-through view opens centred over its owner.
    if (m_model->Group().protocol == EditProtocol::WriteThrough && parentWidget()) {
        // Centres this window on the owner's top-level window, then KeepInRoom adjusts the result.
        move(parentWidget()->window()->geometry().center() - rect().center());
        KeepInRoom(this);
    }
}

QWidget* MakeRegisterView(const RegisterGroup& group, DeviceContext& ctx, QWidget* owner) {
    auto model = std::make_unique<RegisterViewModel>(group, ctx);
    // A failed load creates no window, and the caller gets null.
    if (!model->Load()) return nullptr;
    return new CRegisterView(std::move(model), owner);
}
