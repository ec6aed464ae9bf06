#include "app/ui/ToolWindowCatalog.h"

#include "app/FrameTables.h"
#include "app/TarvikApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SelectDeviceView.h"
#include "download/ui/DownloadView.h"

QWidget* ToolWindowCatalog::Make(int viewNumber, const ToolWindowEnv& env) const {
    const auto maker = m_makers.find(viewNumber);
    return maker == m_makers.end() ? nullptr : maker->second(env);
}

ToolWindowCatalog ProgramToolWindows() {
    ToolWindowCatalog catalog;
    catalog.Add(ViewSelectDevice, [](const ToolWindowEnv& env) { return MakeSelectDeviceView(env); });
    catalog.Add(ViewDownload, [](const ToolWindowEnv& env) { return MakeDownloadView(env.app.Context(), &env.frame); });
    return catalog;
}
