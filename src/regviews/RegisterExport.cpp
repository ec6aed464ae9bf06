/*
 * Renders a register view as text through the same model the widget uses: load, fill the fields
 * from the copy, then for each row in table order its value line, its shown-only controls' lines
 * and, when asked, its detail dialog's bit fields.
 */
#include "regviews/RegisterExport.h"

#include "regviews/BitFieldText.h"
#include "regviews/RegisterText.h"
#include "regviews/RegisterViewModel.h"

namespace {

void AddLine(std::string& text, const std::string& offset, std::string_view label, const std::string& value) {
    text += offset + '\t' + OneLineLabel(label) + '\t' + value + '\n';
}

// Check boxes, radio groups, combo boxes and buttons get no line; only controls with a text of
// their own do.
bool ShownAsField(ControlKind kind) {
    return kind == ControlKind::Digits || kind == ControlKind::SizeText || kind == ControlKind::Text;
}

}  // namespace

std::optional<std::string> RegisterViewText(const RegisterGroup& group, DeviceContext& ctx, bool bits) {
    RegisterViewModel model(group, ctx);
    if (!model.Load()) return std::nullopt;
    model.Display();
    std::string text = "== " + std::string(group.caption) + " ==\n";
    for (size_t row = 0; row < model.RowCount(); ++row) {
        const std::string offset = model.OffsetLabel(row);
        AddLine(text, offset, model.Row(row).label, model.Text(row));
        const auto& controls = model.Row(row).controls;
        for (size_t c = 0; c < controls.size(); ++c)
            if (ShownAsField(controls[c].kind)) AddLine(text, offset, controls[c].label, OneLineLabel(model.ControlText(row, c)));
        const DialogLayout* layout = FindDialogLayout(model.Row(row).dialog);
        // The dialog decodes CopyValue, which is the row's part or derived value, not the whole
        // dword.
        if (bits && layout) text += BitFieldLines(BitFieldModel(*layout, model.CopyValue(row), ctx));
    }
    return text;
}
