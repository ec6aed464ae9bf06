#include "regviews/WriteThroughProtocol.h"

#include "access/ParseHex.h"

namespace {

constexpr uint32_t kIoSpaceBit = 1u << 0;
constexpr uint32_t kBelow1MbBit = 1u << 1;

}  // namespace

uint32_t WriteThroughProtocol::ApplyRangeRule(size_t row, uint32_t dword) const {
    // An I/O range never keeps bit 1.
    if (m_model.Row(row).ioRange && (dword & kIoSpaceBit)) dword &= ~kBelow1MbBit;
    return dword;
}

bool WriteThroughProtocol::WriteRowValue(size_t row, uint32_t value) {
    const RegisterRow& r = m_model.Row(row);
    const uint32_t mask = r.commitMask ? r.commitMask : r.part.Mask();
    const uint32_t dword = ApplyRangeRule(row, (m_model.CopyDword(row) & ~mask) | ((value << r.part.shift) & mask));
    // Status bits cleared by writing 1 go out inverted, or as shown where the
    // entry changed them and as 0 where it did not; the copy keeps them as shown.
    const uint32_t untouched = m_model.ClearedByOneAsShown(r.offset) & ~(dword ^ m_model.CopyDword(row));
    const uint32_t written = (dword ^ m_model.ClearedByOne(r.offset)) & ~untouched;
    if (!m_model.Io().Write(m_model.Group().space, r.offset, written)) return false;
    m_model.Copy().Set(m_model.Group().space, r.offset, dword);
    return true;
}

void WriteThroughProtocol::Commit(size_t row) {
    if (!m_model.Editable(row)) return;
    const RegisterRow& r = m_model.Row(row);
    const auto entered = m_model.TextValue(row);
    if (!entered || (*entered == m_model.CopyValue(row) && !WritesUnchanged())) return;
    const bool serial = m_model.Context().m_mode == ModeSerial;
    if (!serial && ((*entered ^ m_model.CopyValue(row)) & r.lockedOutsideSerial)) return;
    if (WriteRowValue(row, *entered)) return;
    const bool part = !r.part.Whole();
    m_model.Say(part ? m_model.Group().messages.partWriteFailed : m_model.Group().messages.commitFailed, r.offset);
    m_model.SetText(row, m_model.CopyText(row));
}

bool WriteThroughProtocol::WritesUnchanged() const {
    // A configuration field is written whether or not it changed; its status
    // bits that writing 1 clears keep an unchanged write from clearing them.
    return m_model.Group().space == RegisterSpace::PciConfig;
}

ViewAction WriteThroughProtocol::EnterOnField(size_t row) {
    if (m_model.Editable(row) && !m_model.TextValue(row)) {
        m_model.CheckAllFields();  // the message once
        return {.focusField = row};
    }
    Commit(row);
    return Refresh();
}

void WriteThroughProtocol::FieldLeft(size_t row) { Commit(row); }

ViewAction WriteThroughProtocol::ControlChosen(size_t row, size_t control, int choice) {
    const BitControl& c = m_model.Row(row).controls[control];
    if (c.indicator || c.kind == ControlKind::Text) return {};
    // A configuration control writes its field's dword as last loaded or
    // committed, but not while the field beside it holds no number.
    if (m_model.Group().space == RegisterSpace::PciConfig && m_model.Editable(row) && !m_model.TextValue(row)) {
        m_model.Say(kNonHexMessage);
        return {};
    }
    uint32_t value = m_model.CopyValue(row);
    if (c.kind == ControlKind::Button) {
        // Sets the command bit; every other bit goes back as loaded.
        value |= 1u << c.lsb;
        if (c.alsoClears >= 0) value &= ~(1u << c.alsoClears);
    } else if (c.kind == ControlKind::Check) {
        // The opposite of the bit kept at the last load, whatever the box shows.
        value ^= 1u << c.lsb;
    } else if (choice >= 0 && static_cast<size_t>(choice) < c.choices.size()) {
        value = RegisterViewModel::WithControlBits(c, value, c.choices[static_cast<size_t>(choice)].code);
    } else {
        return {};
    }
    // Control writes have no message of their own: the refresh shows the chip.
    WriteRowValue(row, value);
    return Refresh();
}

DetailsRequest WriteThroughProtocol::OpenDetails(size_t row) {
    const RegisterRow& r = m_model.Row(row);
    // A dialog over a whole local register writes it itself; a part's value
    // comes back to the view, which merges it into its dword.
    return {.open = true, .value = m_model.CopyValue(row),
            .writeMode = r.part.Whole() && m_model.Group().space == RegisterSpace::Local, .offset = r.offset};
}

ViewAction WriteThroughProtocol::DetailsClosed(size_t row, std::optional<uint32_t> accepted) {
    const RegisterRow& r = m_model.Row(row);
    const bool merged = !(r.part.Whole() && m_model.Group().space == RegisterSpace::Local);
    const ViewMessages& messages = m_model.Group().messages;
    if (merged && accepted && (*accepted != m_model.CopyValue(row) || WritesUnchanged()) && !WriteRowValue(row, *accepted))
        m_model.Say(messages.dialogWriteFailed.empty() ? messages.partWriteFailed : messages.dialogWriteFailed, r.offset);
    return Refresh();
}

ViewAction WriteThroughProtocol::Refresh() {
    if (const auto invalid = m_model.CheckAllFields()) return {.focusField = invalid};
    // A failed load leaves the view as it was, silently.
    if (m_model.Load()) m_model.Display();
    return {};
}

ViewAction WriteThroughProtocol::Ok() {
    if (const auto invalid = m_model.CheckAllFields()) return {.focusField = invalid};
    if (!m_model.Load()) {
        m_model.Say(m_model.Group().messages.okReadFailed);
        return {};
    }
    return {.close = true};
}
