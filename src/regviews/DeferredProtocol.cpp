#include "regviews/DeferredProtocol.h"

#include <set>

#include "regviews/RegisterText.h"

uint32_t DeferredProtocol::ComposedDword(uint32_t offset) const {
    uint32_t dword = m_model.Copy().Get(m_model.Group().space, offset);
    for (size_t row = 0; row < m_model.RowCount(); ++row) {
        const RegisterRow& r = m_model.Row(row);
        if (r.offset != offset || !m_model.Editable(row)) continue;
        const auto value = m_model.TextValue(row);
        if (value) dword = r.part.Into(dword, *value);
    }
    return dword;
}

bool DeferredProtocol::Differs(uint32_t offset) const {
    return ComposedDword(offset) != m_model.Copy().Get(m_model.Group().space, offset);
}

bool DeferredProtocol::Changed() const {
    for (size_t row = 0; row < m_model.RowCount(); ++row) {
        if (!m_model.Editable(row)) continue;
        // A command loaded with its bit set still has to be withdrawn.
        if (m_model.CopyValue(row) & m_model.Row(row).commandBits) return true;
        // Text that is not a number counts as a change; writing it is refused later.
        const auto value = m_model.TextValue(row);
        if (!value || *value != m_model.CopyValue(row)) return true;
    }
    return false;
}

bool DeferredProtocol::WriteDword(uint32_t offset, uint32_t dword, bool sayFailure) {
    const RegisterGroup& group = m_model.Group();
    // Status bits cleared by writing 1 go out inverted, so a bit left as shown stays.
    if (!m_model.Io().Write(group.space, offset, dword ^ m_model.ClearedByOne(offset))) {
        if (sayFailure) m_model.Say(group.messages.registerWriteFailed, offset);
        return false;
    }
    uint32_t readBack = dword;
    // CPU registers keep what was written; the others are read back.
    if (group.space != RegisterSpace::Cpu && !m_model.Io().Read(group.space, offset, readBack)) return false;
    m_model.Copy().Set(group.space, offset, readBack);
    return true;
}

bool DeferredProtocol::WriteChanged(std::string_view section) {
    const RegisterGroup& group = m_model.Group();
    std::set<uint32_t> done;
    bool confirmed = group.writeWarning.text.empty();
    for (size_t row = 0; row < m_model.RowCount(); ++row) {
        const RegisterRow& r = m_model.Row(row);
        if (!m_model.Editable(row) || r.commandBits || (!section.empty() && r.section != section)) continue;
        if (!done.insert(r.offset).second || !Differs(r.offset)) continue;
        if (!confirmed) {
            const PromptAnswer answer =
                m_model.Context().Ask().Ask(std::string(group.writeWarning.text), PromptButtons::YesNo, PromptIcon::Error);
            // No: nothing is written, and that is no failure.
            if (answer != PromptAnswer::Yes) return true;
            confirmed = true;
        }
        // A section's own failure message stands for each register's.
        if (!WriteDword(r.offset, ComposedDword(r.offset), section.empty())) return false;
    }
    return true;
}

bool DeferredProtocol::WriteBack() {
    if (!WriteChanged({})) return false;
    // Command registers last, every one of them, with their commands withdrawn.
    for (size_t row = 0; row < m_model.RowCount(); ++row) {
        const RegisterRow& r = m_model.Row(row);
        if (r.commandBits && !WriteDword(r.offset, ComposedDword(r.offset) & ~r.commandBits, true)) return false;
    }
    return true;
}

ViewAction DeferredProtocol::Press(size_t row, const BitControl& button) {
    const RegisterRow& r = m_model.Row(row);
    if (button.writesSectionFirst && !WriteChanged(r.section)) {
        const std::string_view channel = r.section.empty() ? std::string_view{} : r.section.substr(r.section.size() - 1);
        std::string message(m_model.Group().messages.sectionWriteFailed);
        if (const size_t at = message.find("%u"); at != std::string::npos)
            message = message.substr(0, at).append(channel).append(message, at + 2);
        m_model.Say(message);
        return {};
    }
    const auto pending = m_model.TextValue(row);
    uint32_t value = r.part.Into(m_model.CopyDword(row), pending.value_or(m_model.CopyValue(row))) | 1u << button.lsb;
    if (button.alsoClears >= 0) value &= ~(1u << button.alsoClears);
    // The chip reports what the command did; the view shows it at once.
    m_model.Io().Write(m_model.Group().space, r.offset, value);
    if (m_model.Load()) m_model.Display();
    return {};
}

void DeferredProtocol::FieldLeft(size_t row) {
    // The row's check boxes follow the bits of the field's text.
    if (const auto value = m_model.TextValue(row)) m_model.SetControlsFrom(row, *value);
}

ViewAction DeferredProtocol::ControlChosen(size_t row, size_t control, int choice) {
    const BitControl& c = m_model.Row(row).controls[control];
    if (c.kind == ControlKind::Button) return Press(row, c);
    const auto value = m_model.TextValue(row);
    if (!c.indicator && c.kind != ControlKind::Text && value) {
        uint32_t code = 0;
        if (c.kind == ControlKind::Check) {
            code = choice != 0 ? 1 : 0;
        } else if (choice >= 0 && static_cast<size_t>(choice) < c.choices.size()) {
            code = c.choices[static_cast<size_t>(choice)].code;
        } else {
            return {};
        }
        m_model.SetText(row, Hex(RegisterViewModel::WithControlBits(c, *value, code), m_model.Row(row).digits));
    }
    // Indicators, and controls over text that is not a number, show the field again.
    if (const auto shown = m_model.TextValue(row)) m_model.SetControlsFrom(row, *shown);
    return {};
}

DetailsRequest DeferredProtocol::OpenDetails(size_t row) {
    const auto value = m_model.TextValue(row);
    if (!value) {
        m_model.Say(kNonHexMessage);
        return {.action = {.focusField = row}};
    }
    // Deferred dialogs hand their value back; only a few write the register too.
    const DialogLayout* layout = FindDialogLayout(m_model.Row(row).dialog);
    return {.open = true, .value = *value, .writeMode = layout && layout->writesInDeferredViews, .offset = m_model.Row(row).offset};
}

ViewAction DeferredProtocol::DetailsClosed(size_t row, std::optional<uint32_t> accepted) {
    if (accepted) {
        m_model.SetText(row, Hex(*accepted, m_model.Row(row).digits));
        m_model.SetControlsFrom(row, *accepted);
    }
    return {};
}

ViewAction DeferredProtocol::Refresh() {
    // Discards every edit without asking.
    if (!m_model.Load()) {
        m_model.Say(m_model.Group().messages.refreshFailed);
        return {};
    }
    m_model.Display();
    return {};
}

ViewAction DeferredProtocol::Ok() {
    if (const auto invalid = m_model.CheckAllFields()) return {.focusField = invalid};
    if (!WriteBack()) {
        m_model.Say(m_model.Group().messages.okWriteFailed);
        return {};
    }
    return {.close = true};
}

ViewAction DeferredProtocol::Apply() {
    if (const auto invalid = m_model.CheckAllFields()) return {.focusField = invalid};
    if (!WriteBack()) {
        m_model.Say(m_model.Group().messages.applyFailed);
        return {};
    }
    m_model.Display();
    return {};
}

ViewAction DeferredProtocol::Cancel() {
    if (!m_model.Group().askOnClose || !Changed()) return {.close = true};
    const PromptAnswer answer = m_model.Context().Ask().Ask(
        "Register values have been changed.\n\nDo you want to update the QIV chip?", PromptButtons::YesNoCancel,
        PromptIcon::Question);
    if (answer == PromptAnswer::Cancel) return {};
    if (answer == PromptAnswer::Yes) {
        if (const auto invalid = m_model.CheckAllFields()) return {.focusField = invalid};
        if (!WriteBack()) {
            m_model.Say(m_model.Group().messages.closeWriteFailed);
            return {};
        }
    }
    return {.close = true};
}
