/*
 * Turns a register value into control states and back. The constructor masks the value to the
 * layout's valueBits, and Decode fills m_states (0 or 1 for a check, a choice index for a radio
 * group) and m_texts (hex digits) field by field. Click, Choose and SetText change those states
 * and texts. Accept parses each Hex text through Entry, stops at the first bad one, then has
 * Encode lay every field's bits over the stored value, so bits no field covers keep their value.
 * m_value takes the result only if the optional register write succeeds or none is asked.
 */
#include "regviews/BitFieldModel.h"

#include "regviews/RegisterText.h"

namespace {

constexpr int kHexDigitBits = 4;

// Example: lsb 4, width 3, value 0xF5 gives mask 0x70, 0xF5 & 0x70 = 0x70, shifted down to 7.
uint32_t LowPart(const BitField& f, uint32_t value) { return (value & FieldMask(f.lsb, f.width)) >> f.lsb; }

// Every kind but Radio, Hex and Shown counts as a check, indicators included; Fixed then decides
// whether a click may flip it.
bool IsCheck(FieldKind kind) { return kind != FieldKind::Radio && kind != FieldKind::Hex && kind != FieldKind::Shown; }

bool IsInverted(FieldKind kind) { return kind == FieldKind::InvertedCheck || kind == FieldKind::InvertedIndicator; }

// The part of a field's number its text shows.
uint32_t ShownPart(const BitField& f, uint32_t number) {
    return f.shownWidth ? number & FieldMask(0, f.shownWidth) : number;
}

// The largest entry the field takes.
uint32_t MaxEntry(const BitField& f) {
    const int bits = f.width + f.highWidth;
    // The 32-bit guard avoids shifting 1u by 32. Example: width 4, highWidth 2, entryShift 2 gives
    // (1 << 6) - 1 = 0x3F, shifted to 0xFC.
    return (bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u) << f.entryShift;
}

// Only A to F are lowered, the letters hex digits use; every other character passes unchanged.
std::string LowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

uint32_t FieldValue(const BitField& f, uint32_t value) {
    uint32_t number = LowPart(f, value);
    // The high piece sits above the low width. Example: width 4, low bits 0x5, high bits 3 gives
    // 0x5 | 3 << 4 = 0x35.
    if (f.highWidth) number |= ((value & FieldMask(f.highLsb, f.highWidth)) >> f.highLsb) << f.width;
    return number;
}

uint32_t WithFieldValue(const BitField& f, uint32_t value, uint32_t number) {
    // The low range takes the number's low width bits and the high range the bits above them.
    // Example: 0x35 with width 4 puts 5 in the low range and 3 in the high range. Bits beyond
    // either mask are dropped.
    value = (value & ~FieldMask(f.lsb, f.width)) | ((number << f.lsb) & FieldMask(f.lsb, f.width));
    if (f.highWidth)
        value = (value & ~FieldMask(f.highLsb, f.highWidth)) | (((number >> f.width) << f.highLsb) & FieldMask(f.highLsb, f.highWidth));
    return value;
}

BitFieldModel::BitFieldModel(const DialogLayout& layout, uint32_t value, DeviceContext& ctx, DialogWrite write,
                             std::string_view title)
    : m_layout(layout), m_ctx(ctx), m_write(write), m_value(value & FieldMask(0, layout.valueBits)),
      m_title(title.empty() ? layout.title : title), m_states(layout.fields.size(), 0), m_texts(layout.fields.size()) {
    Decode();
}

void BitFieldModel::Decode() {
    for (size_t i = 0; i < FieldCount(); ++i) {
        const BitField& f = Field(i);
        const uint32_t number = FieldValue(f, m_value);
        switch (f.kind) {
            case FieldKind::Radio:
                // With no matching code or alsoShownFor the state stays -1. The loop does not stop
                // at a match, so if several choices match, the last one wins.
                m_states[i] = -1;
                for (size_t c = 0; c < f.choices.size(); ++c)
                    if (f.choices[c].code == number || f.choices[c].alsoShownFor == number) m_states[i] = static_cast<int>(c);
                break;
            case FieldKind::Hex:
            case FieldKind::Shown: {
                // The text is in the entry's units. Example: number 3 with entryShift 2 shows as
                // C, padded to at least digits.
                const std::string text = Hex(ShownPart(f, number) << f.entryShift, f.digits);
                m_texts[i] = f.lowerCase ? LowerCase(text) : text;
                break;
            }
            // Checked when a set bit differs from inversion. Example: an InvertedCheck whose bit
            // is 0 gives (false != true), which is 1.
            default: m_states[i] = (number != 0) != IsInverted(f.kind) ? 1 : 0; break;
        }
    }
}

bool BitFieldModel::Fixed(size_t field) const {
    switch (Field(field).kind) {
        case FieldKind::Indicator:
        case FieldKind::InvertedIndicator:
        case FieldKind::Shown: return true;
        // Read on each call from the context's mode and the write setting, so the answer follows
        // the current mode.
        case FieldKind::IndicatorUnlessSerial: return m_ctx.m_mode != ModeSerial;
        case FieldKind::IndicatorInWriteMode: return m_write.enabled;
        case FieldKind::IndicatorInSerial: return m_ctx.m_mode == ModeSerial;
        default: return false;
    }
}

void BitFieldModel::Click(size_t field) {
    // A fixed check keeps its state; radio, hex and shown fields ignore clicks.
    if (IsCheck(Field(field).kind) && !Fixed(field)) m_states[field] = m_states[field] ? 0 : 1;
}

void BitFieldModel::Choose(size_t field, int choice) {
    // A disallowed mode, a field that is not a radio group, or an out-of-range choice leaves the
    // state unchanged.
    if (Field(field).choiceOnlyInSerial && m_ctx.m_mode != ModeSerial) return;
    if (Field(field).kind == FieldKind::Radio && choice >= 0 && static_cast<size_t>(choice) < Field(field).choices.size())
        m_states[field] = choice;
}

size_t BitFieldModel::MaxChars(size_t field) const {
    const BitField& f = Field(field);
    if (f.maxChars) return f.maxChars;
    const int bits = f.width + f.highWidth + f.entryShift;
    // Rounds up to whole hex digits. Example: width 6 plus entryShift 2 makes 8 bits, so (8 + 3) /
    // 4 = 2 characters.
    return static_cast<size_t>((bits + kHexDigitBits - 1) / kHexDigitBits);
}

std::optional<uint32_t> BitFieldModel::Entry(size_t field, DialogOutcome& outcome) const {
    const BitField& f = Field(field);
    const auto entry = ReadHexField(m_texts[field]);
    if (!entry) {
        // The message appears only if the layout asks for it; the field gets the focus either way.
        if (m_layout.hexMessage)
            m_ctx.Ask().Message(std::string(m_layout.nonHexMessage.empty() ? kNonHexMessage : m_layout.nonHexMessage));
        outcome.focusField = field;
        return std::nullopt;
    }
    // An entry wider than its field would spill into its neighbours: refused.
    if (*entry > MaxEntry(f)) {
        const std::string message = f.rangeMessage.empty()
                                        ? "The value of " + std::string(f.label) + " has exceeded 0x" + Hex(MaxEntry(f), 1)
                                        : std::string(f.rangeMessage);
        m_ctx.Ask().Message(message);
        outcome.focusField = field;
        return std::nullopt;
    }
    // Converts back to field units. Example: entry 0xC with entryShift 2 gives 3; any bits below
    // the shift are dropped.
    return *entry >> f.entryShift;
}

uint32_t BitFieldModel::Encode(const std::vector<uint32_t>& entries) const {
    // Starting from m_value keeps bits no field covers, and Shown fields, as they were.
    uint32_t value = m_value;
    for (size_t i = 0; i < FieldCount(); ++i) {
        const BitField& f = Field(i);
        switch (f.kind) {
            case FieldKind::Radio:
                // No button chosen: the bits stay as they came.
                if (m_states[i] >= 0) value = WithFieldValue(f, value, f.choices[static_cast<size_t>(m_states[i])].code);
                break;
            // entries[i] already has entryShift removed by Entry.
            case FieldKind::Hex: value = WithFieldValue(f, value, entries[i]); break;
            case FieldKind::Shown: break;
            default: value = WithFieldValue(f, value, (m_states[i] != 0) != IsInverted(f.kind) ? 1 : 0); break;
        }
    }
    return value;
}

DialogOutcome BitFieldModel::Accept() {
    // A display-only dialog closes on OK without accepting, and m_value stays unchanged.
    if (m_layout.displayOnly) return Cancel();
    DialogOutcome outcome;
    std::vector<uint32_t> entries(FieldCount(), 0);
    for (size_t i = 0; i < FieldCount(); ++i) {
        if (Field(i).kind != FieldKind::Hex) continue;
        const auto entry = Entry(i, outcome);
        // The first refused entry returns close false with its field to focus; fields after it are
        // not checked.
        if (!entry) return outcome;
        entries[i] = *entry;
    }
    const uint32_t value = Encode(entries);
    if (m_write.enabled) {
        CChipAccess* access = m_ctx.m_pAccess;
        // A missing access object counts as a failed write.
        if (!access || access->RegisterWrite(m_ctx.m_hDevice, m_write.offset, value) != kAccessSuccess) {
            if (!m_layout.writeFailMessage.empty()) m_ctx.Ask().Message(std::string(m_layout.writeFailMessage));
            // An outcome with no close and no focus keeps the dialog open. With closesOnWriteFail
            // the dialog closes, but nothing is accepted.
            if (!m_layout.closesOnWriteFail) return outcome;
            return {.close = true};
        }
    }
    // The value is kept only after the write, if one was asked, has succeeded.
    m_value = value;
    return {.close = true, .accepted = true};
}
