/*
 * Builds a Qt dialog over a BitFieldModel, with one widget per field: a line edit for Hex and
 * Shown fields, a box of radio buttons for Radio fields, and a check box for anything else.
 * Ungrouped fields fill a two-column grid; each named group gets a box, three boxes to a line, all
 * inside a scroller. Every user edit goes straight to the model, and Sync then copies the model's
 * state back into every widget. OK hands the decision to the model's Accept, and RunBitFieldDialog
 * returns the model's value only after an accepted close.
 */
#include "regviews/ui/BitFieldDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <map>

#include "app/ui/WindowFit.h"

namespace {

// The length is passed explicitly because a string_view need not end in a null.
QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Checks per row in each grid. For example, the fifth field of a grid (n = 4) goes to row 2,
// column 0.
constexpr int kColumnsOfChecks = 2;
// Group boxes per line. For example, the fourth group (index 3) goes to row 1, column 0.
constexpr int kGroupsPerLine = 3;
// Extra character widths added to each line edit beyond its maximum length.
constexpr int kCharWidthPadding = 3;

}  // namespace

// There is one button list and one edit slot per field. MakeFieldWidget fills only the slot for
// the kind it builds, so a null edit tells Sync to treat the field as buttons.
CBitFieldDialog::CBitFieldDialog(BitFieldModel& model, QWidget* parent)
    : QDialog(parent), m_model(model), m_buttons(model.FieldCount()), m_edits(model.FieldCount(), nullptr) {
    setWindowTitle(Qs(model.Title()));
    auto* layout = new QVBoxLayout(this);
    // Fields without a group first, then one group box per group, in the
    // layout's order; the form scrolls on a screen too small for it.
    std::map<std::string_view, QGridLayout*> groups;
    // The form holds the ungrouped grid, then the grid of group boxes, then a stretch that keeps
    // both at the top.
    auto* form = new QWidget(this);
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    auto* main = new QGridLayout;
    formLayout->addLayout(main);
    auto* boxes = new QGridLayout;
    formLayout->addLayout(boxes);
    formLayout->addStretch();
    // m_scroll is later passed to FitToRoom on the first show.
    m_scroll = MakeFormScroller(form, this);
    layout->addWidget(m_scroll);
    // Fields placed so far, per group name; the empty name counts the ungrouped grid.
    std::map<std::string_view, int> counts;
    for (size_t i = 0; i < model.FieldCount(); ++i) {
        const std::string_view group = model.Field(i).group;
        QGridLayout* grid = main;
        if (!group.empty()) {
            // The first field of a new group creates its box. Its index is the number of boxes
            // made before it.
            if (!groups.count(group)) {
                auto* box = new QGroupBox(Qs(group), form);
                const int index = static_cast<int>(groups.size());
                // The grid is installed on the box, so grid->parentWidget() parents the field
                // widgets to that box.
                groups[group] = new QGridLayout(box);
                boxes->addWidget(box, index / kGroupsPerLine, index % kGroupsPerLine, Qt::AlignTop);
            }
            grid = groups[group];
        }
        const int n = counts[group]++;
        grid->addWidget(MakeField(i, grid->parentWidget()), n / kColumnsOfChecks, n % kColumnsOfChecks);
    }
    auto* buttons = new QDialogButtonBox(this);
    // A display-only dialog has only Close, in the reject role, so accept is never reached from
    // its buttons.
    if (model.Layout().displayOnly) {
        buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole)->setDefault(true);
    } else {
        buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // accept is virtual, so the override below runs when OK is pressed.
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    }
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Loads every widget's initial state from the model.
    Sync();
}

namespace {

// Which bits a field stands for, as its tooltip says: "Bit 10", "Bits 31:16".
QString BitsText(const BitField& f) {
    // Width 1 gives just the bit, for example "10". lsb 16 with width 16 gives "31:16".
    const auto range = [](int lsb, int width) {
        return width == 1 ? QString::number(lsb) : QStringLiteral("%1:%2").arg(lsb + width - 1).arg(lsb);
    };
    QString text = range(f.lsb, f.width);
    // A second range is put first. For example, highLsb 8 with highWidth 4 and lsb 0 with width 2
    // give "Bits 11:8, 1:0".
    if (f.highWidth > 0) text = range(f.highLsb, f.highWidth) + QStringLiteral(", ") + text;
    return (f.width == 1 && f.highWidth == 0 ? CBitFieldDialog::tr("Bit %1") : CBitFieldDialog::tr("Bits %1")).arg(text);
}

// Compares against every other field, so building the whole dialog is quadratic in the field
// count.
bool LabelRepeats(const BitFieldModel& model, size_t field) {
    for (size_t other = 0; other < model.FieldCount(); ++other)
        if (other != field && model.Field(other).label == model.Field(field).label) return true;
    return false;
}

}  // namespace

QWidget* CBitFieldDialog::MakeField(size_t field, QWidget* parent) {
    QWidget* widget = MakeFieldWidget(field, parent);
    // Two fields of one name are told apart by their bits.
    const QString bits = BitsText(m_model.Field(field));
    widget->setToolTip(bits);
    if (LabelRepeats(m_model, field))
        widget->setAccessibleName(QStringLiteral("%1 (%2)").arg(Qs(m_model.Field(field).label), bits));
    return widget;
}

QWidget* CBitFieldDialog::MakeFieldWidget(size_t field, QWidget* parent) {
    const BitField& f = m_model.Field(field);
    // The length limit and the width both come from MaxChars. For example, 8 characters makes the
    // edit 11 'W' wide.
    if (f.kind == FieldKind::Hex || f.kind == FieldKind::Shown) {
        auto* row = new QWidget(parent);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* edit = new QLineEdit(row);
        edit->setMaxLength(static_cast<int>(m_model.MaxChars(field)));
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) *
                            (static_cast<int>(m_model.MaxChars(field)) + kCharWidthPadding));
        edit->setReadOnly(m_model.Fixed(field));
        auto* label = new QLabel(Qs(f.label), row);
        label->setBuddy(edit);
        h->addWidget(edit);
        h->addWidget(label, 1);
        // textEdited fires only on user edits, not on Sync's setText, so Sync's writes never feed
        // back into the model.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { m_model.SetText(field, text.toStdString()); });
        m_edits[field] = edit;
        return row;
    }
    if (f.kind == FieldKind::Radio) {
        auto* box = new QGroupBox(Qs(f.label), parent);
        auto* v = new QVBoxLayout(box);
        for (size_t c = 0; c < f.choices.size(); ++c) {
            auto* radio = new QRadioButton(Qs(f.choices[c].label), box);
            radio->setAutoExclusive(false);  // a code no button stands for leaves all of them off
            v->addWidget(radio);
            // Whether the button stays on is decided by Sync afterwards, from the model's choice.
            // That is what keeps the buttons exclusive.
            connect(radio, &QRadioButton::clicked, this, [this, field, c] {
                m_model.Choose(field, static_cast<int>(c));
                Sync();
            });
            m_buttons[field].push_back(radio);
        }
        return box;
    }
    auto* check = new QCheckBox(Qs(f.label), parent);
    connect(check, &QCheckBox::clicked, this, [this, field] {
        // The model is told of a click, not given a state; Sync then shows whatever state it
        // keeps.
        m_model.Click(field);
        Sync();  // a status bit gets its state back
    });
    m_buttons[field].push_back(check);
    return check;
}

void CBitFieldDialog::Sync() {
    for (size_t i = 0; i < m_model.FieldCount(); ++i) {
        const BitField& f = m_model.Field(i);
        if (m_edits[i]) {
            // Text is replaced only when it differs, so the edit being typed in keeps its cursor.
            if (m_edits[i]->text() != Qs(m_model.Text(i))) m_edits[i]->setText(Qs(m_model.Text(i)));
            continue;
        }
        for (size_t c = 0; c < m_buttons[i].size(); ++c) {
            const QSignalBlocker block(m_buttons[i][c]);
            // Radio button c is on only when it is the model's choice. A check box has a single
            // button, which follows Checked.
            const bool on = f.kind == FieldKind::Radio ? m_model.Choice(i) == static_cast<int>(c) : m_model.Checked(i);
            m_buttons[i][c]->setChecked(on);
        }
    }
}

void CBitFieldDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_shown limits the fitting to the first show.
    if (m_shown) return;
    m_shown = true;
    FitToRoom(this, m_scroll);
}

void CBitFieldDialog::accept() {
    const DialogOutcome outcome = m_model.Accept();
    // focusField must name a field built as a line edit; any other field has a null slot in
    // m_edits.
    if (outcome.focusField) {
        QLineEdit* edit = m_edits[*outcome.focusField];
        edit->setFocus();
        edit->selectAll();
    }
    // Without close, the dialog stays open for correction. A close that is not accepted ends as
    // Rejected.
    if (outcome.close) done(outcome.accepted ? QDialog::Accepted : QDialog::Rejected);
}

std::optional<uint32_t> RunBitFieldDialog(BitFieldModel& model, QWidget* parent) {
    CBitFieldDialog dialog(model, parent);
    // Cancel, Close and any rejected outcome all give nullopt.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return model.Value();
}
