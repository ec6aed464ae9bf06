#include "app/ui/ToolWindowCatalog.h"

#include "app/FrameTables.h"
#include "app/ui/SelectDeviceView.h"

QWidget* ToolWindowCatalog::Make(int viewNumber, const ToolWindowEnv& env) const {
    const auto maker = m_makers.find(viewNumber);
    return maker == m_makers.end() ? nullptr : maker->second(env);
}

ToolWindowCatalog ProgramToolWindows() {
    ToolWindowCatalog catalog;
    catalog.Add(ViewSelectDevice, [](const ToolWindowEnv& env) { return MakeSelectDeviceView(env); });
    return catalog;
}
