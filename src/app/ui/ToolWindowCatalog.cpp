#include "app/ui/ToolWindowCatalog.h"

#include "app/FrameTables.h"
#include "app/TarvikApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SelectDeviceView.h"
#include "regviews/ui/RegisterView.h"

QWidget* ToolWindowCatalog::Make(int viewNumber, const ToolWindowEnv& env) const {
    const auto maker = m_makers.find(viewNumber);
    return maker == m_makers.end() ? nullptr : maker->second(env);
}

ToolWindowCatalog ProgramToolWindows() {
    ToolWindowCatalog catalog;
    catalog.Add(ViewSelectDevice, [](const ToolWindowEnv& env) { return MakeSelectDeviceView(env); });
    for (const RegisterGroup* group : RegisterGroups())
        catalog.Add(group->viewNumber,
                    [group](const ToolWindowEnv& env) { return MakeRegisterView(*group, env.app.Context(), &env.frame); });
    return catalog;
}
