// The print module's one exported symbol; the user interface module finds it
// by name (app/ui/PrintService.h) at the first print command.

#include "app/ui/print/QtPrintService.h"

extern "C" __attribute__((visibility("default"))) PrintService* TarvikNewPrintService() { return new QtPrintService; }

// The user interface module calls the entry through this type; a change on either side fails here.
[[maybe_unused]] static constexpr PrintEntry kEntryMatchesTheCaller = &TarvikNewPrintService;
