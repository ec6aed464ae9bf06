#pragma once
// The state of one register view, whatever its protocol: the register copy,
// the text of every field, the states of the controls bound to bits, the
// labels for the current mode, and the checks and writes both protocols
// share. The protocols (ViewProtocol) decide when a change reaches the chip.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "access/DeviceContext.h"
#include "regviews/RegisterCopy.h"
#include "regviews/RegisterIo.h"

class RegisterViewModel {
public:
    RegisterViewModel(const RegisterGroup& group, DeviceContext& ctx);

    const RegisterGroup& Group() const { return m_group; }
    DeviceContext& Context() const { return m_ctx; }
    size_t RowCount() const { return m_group.rows.size(); }
    const RegisterRow& Row(size_t row) const { return m_group.rows[row]; }
    RegisterCopy& Copy() { return m_copy; }
    const RegisterCopy& Copy() const { return m_copy; }
    RegisterIo& Io() { return m_io; }

    // Reads the group by its load plan; the copy is unchanged on failure.
    bool Load() { return m_io.Load(m_group.loads, m_copy); }
    // Fills every field and control from the copy.
    void Display();

    // The offset label the row shows in the current mode; empty for CPU registers.
    std::string OffsetLabel(size_t row) const;
    bool ShowsSerialLabels() const;

    const std::string& Text(size_t row) const { return m_texts[row]; }
    void SetText(size_t row, std::string text) { m_texts[row] = std::move(text); }
    // The row's value text as the copy holds it.
    std::string CopyText(size_t row) const;
    // The row's value in the copy: its part, or what it derives.
    uint32_t CopyValue(size_t row) const;
    uint32_t CopyDword(size_t row) const { return m_copy.Get(m_group.space, Row(row).offset); }
    std::optional<uint32_t> TextValue(size_t row) const;
    bool Editable(size_t row) const { return !Row(row).readOnly && !Row(row).derive; }
    size_t MaxChars(size_t row) const { return Row(row).maxChars ? Row(row).maxChars : Row(row).digits; }

    // A check box's state (0 or 1), or the chosen entry of a radio group or
    // combo box (-1 for none).
    int ControlState(size_t row, size_t control) const { return m_states[row][control]; }
    // The texts of digit and size controls.
    std::string ControlText(size_t row, size_t control) const;
    bool ControlEnabled(size_t row, size_t control) const;
    // Sets the row's controls from a value of the row (its text or the copy).
    void SetControlsFrom(size_t row, uint32_t value);

    // The status bits of the dword at `offset` that every write inverts.
    uint32_t ClearedByOne(uint32_t offset) const;
    // The status bits of the dword at `offset` that go out as shown when changed and as 0 when not.
    uint32_t ClearedByOneAsShown(uint32_t offset) const;
    // The title the row gives its detail dialog; empty for the layout's own.
    std::string DialogTitle(size_t row) const;

    // The first editable field whose text breaks the hex rule.
    std::optional<size_t> FirstInvalidField() const;
    // Shows the non-hex message for the first invalid field and returns it.
    std::optional<size_t> CheckAllFields();

    // A message box; "%08X" in the text takes `offset`. Nothing for an empty text.
    void Say(std::string_view text, uint32_t offset = 0) const;

    // The control's code in a value of its row.
    static uint32_t ControlBits(const BitControl& control, uint32_t value);
    static uint32_t WithControlBits(const BitControl& control, uint32_t value, uint32_t code);

private:
    // The bits the rows of the dword at `offset` name in one of their masks.
    uint32_t RowBitsAt(uint32_t offset, uint32_t RegisterRow::*bits) const;

    const RegisterGroup& m_group;
    DeviceContext& m_ctx;
    RegisterIo m_io;
    RegisterCopy m_copy;
    std::vector<std::string> m_texts;
    std::vector<std::vector<int>> m_states;
};
