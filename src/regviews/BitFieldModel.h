#pragma once
// A detail dialog without its window: decodes a value by its layout into
// check-box states, radio choices and digit texts, takes the user's clicks
// and entries, and on OK checks the entries and encodes the value again.
// Bits the layout does not show keep their value. In write mode OK also
// writes the register.

#include <optional>
#include <string>
#include <vector>

#include "access/DeviceContext.h"
#include "regviews/BitFields.h"

struct DialogWrite {
    bool enabled = false;  // write mode: OK writes `offset` with RegisterWrite
    uint32_t offset = 0;
};

struct DialogOutcome {
    bool close = false;
    bool accepted = false;             // the value is the dialog's result
    std::optional<size_t> focusField = std::nullopt;  // gets the focus with its text selected
};

class BitFieldModel {
public:
    BitFieldModel(const DialogLayout& layout, uint32_t value, DeviceContext& ctx, DialogWrite write = {},
                  std::string_view title = {});

    const DialogLayout& Layout() const { return m_layout; }
    // The layout's title, or the one the caller gave (dialogs titled after their register).
    const std::string& Title() const { return m_title; }
    size_t FieldCount() const { return m_layout.fields.size(); }
    const BitField& Field(size_t field) const { return m_layout.fields[field]; }

    bool Checked(size_t field) const { return m_states[field] != 0; }
    // A click on a check box: flips it, unless it only shows a status bit.
    void Click(size_t field);
    bool Fixed(size_t field) const;
    // The chosen radio button, -1 for none.
    int Choice(size_t field) const { return m_states[field]; }
    void Choose(size_t field, int choice);
    const std::string& Text(size_t field) const { return m_texts[field]; }
    void SetText(size_t field, std::string text) { m_texts[field] = std::move(text); }
    size_t MaxChars(size_t field) const;

    DialogOutcome Accept();
    DialogOutcome Cancel() { return {.close = true}; }
    // The value after OK (the value given before).
    uint32_t Value() const { return m_value; }

private:
    void Decode();
    // The entry's number, or the message and the field to focus.
    std::optional<uint32_t> Entry(size_t field, DialogOutcome& outcome) const;
    uint32_t Encode(const std::vector<uint32_t>& entries) const;

    const DialogLayout& m_layout;
    DeviceContext& m_ctx;
    DialogWrite m_write;
    uint32_t m_value;
    std::string m_title;
    std::vector<int> m_states;
    std::vector<std::string> m_texts;
};

// A field's number over its one or two bit ranges.
uint32_t FieldValue(const BitField& field, uint32_t value);
uint32_t WithFieldValue(const BitField& field, uint32_t value, uint32_t number);
