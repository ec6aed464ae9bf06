/*
 * Holds one register view's state: the register copy the IO layer fills, the field texts and
 * control states Display derives from it, and the group's rules for labels, enabling and status
 * bits. Display must follow a successful Load, and it overwrites every typed text. Typed values
 * come back only through TextValue.
 */
#include "regviews/RegisterViewModel.h"

#include "regviews/RegisterText.h"

namespace {

constexpr std::string_view kOffsetPlaceholder = "%08X";
constexpr int kOffsetDigits = 8;
constexpr std::string_view kLabelPlaceholder = "%s";

// A check box is 1 while its code is nonzero, or inverted under onWhileZero. A radio group or
// combo box gives the index of the first choice whose code or alsoShownFor matches, and -1 when
// none matches. Other kinds stay 0.
int StateOf(const BitControl& control, uint32_t value) {
    const uint32_t code = RegisterViewModel::ControlBits(control, value);
    switch (control.kind) {
        case ControlKind::Check: return control.onWhileZero ? (code == 0 ? 1 : 0) : static_cast<int>(code != 0);
        case ControlKind::Radio:
        case ControlKind::Combo:
            for (size_t i = 0; i < control.choices.size(); ++i)
                if (control.choices[i].code == code || control.choices[i].alsoShownFor == code) return static_cast<int>(i);
            return -1;
        case ControlKind::Digits:
        case ControlKind::SizeText:
        case ControlKind::Text:
        case ControlKind::Button: return 0;
    }
    return 0;
}

}  // namespace

// Every row starts with an empty text and a state of 0 for each control.
RegisterViewModel::RegisterViewModel(const RegisterGroup& group, DeviceContext& ctx)
    : m_group(group), m_ctx(ctx), m_io(ctx), m_texts(group.rows.size()), m_states(group.rows.size()) {
    for (size_t row = 0; row < RowCount(); ++row) m_states[row].assign(Row(row).controls.size(), 0);
}

uint32_t RegisterViewModel::ControlBits(const BitControl& control, uint32_t value) {
    return (value & FieldMask(control.lsb, control.width)) >> control.lsb;
}

// The code is shifted and masked, so any of its bits beyond width are dropped and the value's
// other bits are kept.
uint32_t RegisterViewModel::WithControlBits(const BitControl& control, uint32_t value, uint32_t code) {
    const uint32_t mask = FieldMask(control.lsb, control.width);
    return (value & ~mask) | ((code << control.lsb) & mask);
}

void RegisterViewModel::Display() {
    for (size_t row = 0; row < RowCount(); ++row) {
        m_texts[row] = CopyText(row);
        SetControlsFrom(row, CopyValue(row));
    }
}

// True means serial labels: under PciWithPciAccess whenever the current access object is not the
// PCI one, and under PciInPciMode in every mode but ModePci.
bool RegisterViewModel::ShowsSerialLabels() const {
    switch (m_group.labelRule) {
        case LabelRule::Fixed: return false;
        case LabelRule::SerialInSerialMode: return m_ctx.m_mode == ModeSerial;
        case LabelRule::PciWithPciAccess: return m_ctx.m_pAccess != &m_ctx.PciAccess();
        case LabelRule::PciInPciMode: return m_ctx.m_mode != ModePci;
    }
    return false;
}

std::string RegisterViewModel::OffsetLabel(size_t row) const {
    if (m_group.space == RegisterSpace::Cpu) return {};
    const RegisterRow& r = Row(row);
    uint32_t shown = r.ShownOffset();
    // Example: offset 40h with kByte2 shows 42h; with a group serialDelta of 80h it shows C2h in
    // serial, while an explicit serialLabel replaces the offset.
    if (ShowsSerialLabels() && r.serialLabel != kSameLabelInSerial)
        shown = r.serialLabel == kSerialLabelByGroup ? shown + m_group.serialDelta : r.serialLabel;
    return OffsetLabelText(shown);
}

uint32_t RegisterViewModel::CopyValue(size_t row) const {
    const RegisterRow& r = Row(row);
    return r.derive ? r.derive(m_copy) : r.part.Of(CopyDword(row));
}

std::string RegisterViewModel::CopyText(size_t row) const { return Hex(CopyValue(row), Row(row).digits); }

std::optional<uint32_t> RegisterViewModel::TextValue(size_t row) const { return ReadHexField(m_texts[row]); }

void RegisterViewModel::SetControlsFrom(size_t row, uint32_t value) {
    const auto& controls = Row(row).controls;
    for (size_t c = 0; c < controls.size(); ++c) m_states[row][c] = StateOf(controls[c], value);
}

// Example: a SizeText control over 0xFFFF0000 with the Range rule reads 65,536; every other case
// without a text gives an empty string.
std::string RegisterViewModel::ControlText(size_t row, size_t control) const {
    const BitControl& c = Row(row).controls[control];
    const uint32_t value = CopyValue(row);
    if (c.kind == ControlKind::SizeText) return GroupedDecimal(RangeSize(value, c.size));
    if (c.kind == ControlKind::Digits) return Hex(ControlBits(c, value), c.digits);
    if (c.kind == ControlKind::Text && c.describe) return c.describe(value);
    return {};
}

bool RegisterViewModel::ControlEnabled(size_t row, size_t control) const {
    const BitControl& c = Row(row).controls[control];
    if (c.enabledWhileClear < 0) return true;
    // The bit as the row's own controls show it (the text in deferred views).
    const auto value = m_group.protocol == EditProtocol::Deferred ? TextValue(row) : std::optional(CopyValue(row));
    // A deferred field that does not parse leaves the control enabled; with enabledWhileClear 2, a
    // value of 4 disables it.
    return !value || (*value & (1u << c.enabledWhileClear)) == 0;
}

// ORs one mask member over every row on that dword, so rows showing different parts of one
// register pool their bits.
uint32_t RegisterViewModel::RowBitsAt(uint32_t offset, uint32_t RegisterRow::*bits) const {
    uint32_t all = 0;
    for (const RegisterRow& r : m_group.rows)
        if (r.offset == offset) all |= r.*bits;
    return all;
}

uint32_t RegisterViewModel::ClearedByOne(uint32_t offset) const { return RowBitsAt(offset, &RegisterRow::clearedByOne); }

uint32_t RegisterViewModel::ClearedByOneAsShown(uint32_t offset) const {
    return RowBitsAt(offset, &RegisterRow::clearedByOneAsShown);
}

std::string RegisterViewModel::DialogTitle(size_t row) const {
    std::string title(Row(row).dialogTitle);
    if (const size_t at = title.find(kLabelPlaceholder); at != std::string::npos)
        title.replace(at, kLabelPlaceholder.size(), OffsetLabel(row));
    return title;
}

std::optional<size_t> RegisterViewModel::FirstInvalidField() const {
    for (size_t row = 0; row < RowCount(); ++row)
        if (Editable(row) && !TextValue(row)) return row;
    return std::nullopt;
}

std::optional<size_t> RegisterViewModel::CheckAllFields() {
    const auto invalid = FirstInvalidField();
    if (invalid) Say(kNonHexMessage);
    return invalid;
}

// An empty entry in ViewMessages therefore silences that failure; only the first %08X takes the
// offset, as eight hex digits.
void RegisterViewModel::Say(std::string_view text, uint32_t offset) const {
    if (text.empty()) return;
    std::string message(text);
    if (const size_t at = message.find(kOffsetPlaceholder); at != std::string::npos)
        message.replace(at, kOffsetPlaceholder.size(), Hex(offset, kOffsetDigits));
    m_ctx.Ask().Message(message);
}
