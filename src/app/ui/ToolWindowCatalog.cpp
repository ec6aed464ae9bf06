/*
 * Maps each ViewKind to a maker function and resolves view numbers through FindToolView to the
 * maker of their kind. The main window asks Has to decide whether a command is enabled and Make to
 * create the window. ProgramToolWindows fills the table for every kind the program offers.
 */
#include "app/ui/ToolWindowCatalog.h"

#include "app/ui/SelectDeviceView.h"
#include "download/ui/DownloadView.h"
#include "memory/ui/MemoryWindow.h"
#include "eeprom/ui/EepromView.h"
#include "regviews/ui/RegisterView.h"

bool ToolWindowCatalog::Has(int viewNumber) const {
    const ToolView* view = FindToolView(viewNumber);
    // A view number FindToolView does not know, or whose kind has no maker, counts as absent.
    return view && m_makers.count(view->kind) != 0;
}

QWidget* ToolWindowCatalog::Make(int viewNumber, const ToolWindowEnv& env) const {
    const ToolView* view = FindToolView(viewNumber);
    if (!view) return nullptr;
    const auto maker = m_makers.find(view->kind);
    // A maker may itself return null, so Make can fail even when Has is true.
    return maker == m_makers.end() ? nullptr : maker->second(env, *view);
}

ToolWindowCatalog ProgramToolWindows() {
    ToolWindowCatalog catalog;
    catalog.Add(ViewKind::SelectDevice, MakeSelectDeviceView);
    catalog.Add(ViewKind::Memory, MakeMemoryWindow);
    catalog.Add(ViewKind::Register, [](const ToolWindowEnv& env, const ToolView& view) -> QWidget* {
        // A register view needs its register group; a view number without one yields no window.
        const RegisterGroup* group = FindRegisterGroup(view.viewNumber);
        return group ? MakeRegisterView(*group, env.ctx, &env.parent) : nullptr;
    });
    catalog.Add(ViewKind::Download, [](const ToolWindowEnv& env, const ToolView&) -> QWidget* {
        return MakeDownloadView(env.ctx, &env.parent);
    });
    catalog.Add(ViewKind::Eeprom, [](const ToolWindowEnv& env, const ToolView& view) -> QWidget* {
        // The EEPROM view's chip type comes from its view number.
        return MakeEepromView(ChipOfEepromView(view.viewNumber), env.ctx, &env.parent);
    });
    return catalog;
}
