#include "app/ui/ToolWindowCatalog.h"

#include "app/ui/SelectDeviceView.h"

bool ToolWindowCatalog::Has(int viewNumber) const {
    const ToolView* view = FindToolView(viewNumber);
    return view && m_makers.count(view->kind) != 0;
}

QWidget* ToolWindowCatalog::Make(int viewNumber, const ToolWindowEnv& env) const {
    const ToolView* view = FindToolView(viewNumber);
    if (!view) return nullptr;
    const auto maker = m_makers.find(view->kind);
    return maker == m_makers.end() ? nullptr : maker->second(env, *view);
}

ToolWindowCatalog ProgramToolWindows() {
    ToolWindowCatalog catalog;
    catalog.Add(ViewKind::SelectDevice, MakeSelectDeviceView);
    return catalog;
}
