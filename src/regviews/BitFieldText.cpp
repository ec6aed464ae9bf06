/*
 * Renders a BitFieldModel's current controls as text, one line per field in layout order, each
 * built from FieldName and ShownValue.
 */
#include "regviews/BitFieldText.h"

#include "regviews/RegisterText.h"

namespace {

constexpr std::string_view kNoChoice = "-";

std::string ShownValue(const BitFieldModel& dialog, size_t field) {
    switch (dialog.Field(field).kind) {
        case FieldKind::Hex:
        case FieldKind::Shown: return dialog.Text(field);
        case FieldKind::Radio: {
            const int choice = dialog.Choice(field);
            // A choice of -1 prints kNoChoice instead of indexing choices.
            return std::string(choice < 0 ? kNoChoice : dialog.Field(field).choices[static_cast<size_t>(choice)].label);
        }
        // Every check and indicator kind prints on or off from Checked, inversion already applied.
        default: return dialog.Checked(field) ? "on" : "off";
    }
}

}  // namespace

std::string FieldName(const BitField& field) {
    if (!field.label.empty()) return OneLineLabel(field.label);
    if (!field.group.empty()) return OneLineLabel(field.group);
    std::string name;
    // Example: choices A, B and C give "A/B/C"; a field with no choices gets an empty name.
    for (const Choice& choice : field.choices) name += (name.empty() ? "" : "/") + std::string(choice.label);
    return name;
}

std::string BitFieldLines(const BitFieldModel& dialog) {
    std::string text;
    for (size_t field = 0; field < dialog.FieldCount(); ++field)
        text += "  " + FieldName(dialog.Field(field)) + '\t' + ShownValue(dialog, field) + '\n';
    return text;
}
