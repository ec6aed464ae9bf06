#pragma once
// What the main window does once the start-up screen has gone: the note
// about the properties file, then the "Select an Option" dialog (no board on
// the bus), or the note about scanned devices without a property entry
// followed by the property sheet.

#include <string>

#include "access/DeviceContext.h"

enum class StartupNext { Nothing, SelectOption, MissingEntries };

struct StartupPlan {
    std::string note;            // properties-file note; empty for none
    StartupNext next = StartupNext::Nothing;
    std::string missingEntries;  // the note shown before the property sheet
};

// `matchState` is the one the start-up screen saw (or 1 when the choice is
// to be offered again); the note depends on the current scan and load status.
StartupPlan PlanStartupMessage(const DeviceContext& ctx, int matchState);

// "Note: The following PCI device(s) do not have entries ..." with one line
// per scanned device that has no property entry.
std::string MissingEntriesNote(const DeviceList& scanned);
