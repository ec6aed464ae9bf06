// The user interface module's one exported symbol; the tarvik program finds
// it by name (app/GuiModule.h) when it opens its main window.

#include "app/GuiModule.h"
#include "app/ui/GuiMain.h"

extern "C" __attribute__((visibility("default"))) int TarvikRunGui(int argc, char** argv, const CommandLine& options) {
    return RunGui(argc, argv, options);
}

// The program calls the entry through this type; a change on either side fails here.
[[maybe_unused]] static constexpr GuiEntry kEntryMatchesTheProgram = &TarvikRunGui;
