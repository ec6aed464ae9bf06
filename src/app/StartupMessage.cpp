/*
 * Builds the plan for what follows the start-up screen, and the note listing the scanned devices
 * that lack a property entry.
 */
#include "app/StartupMessage.h"

#include <cstdio>

#include "app/TarvikDoc.h"

StartupPlan PlanStartupMessage(const DeviceContext& ctx, int matchState) {
    StartupPlan plan;
    // The properties-file note stays empty when the scan found no PCI devices.
    if (!ctx.m_noPciDevices) plan.note = CTarvikDoc::LoadNote(ctx.m_loadStatus);
    // Match state 1 offers the option dialog only in mode None, and 0 lists the missing entries;
    // any other value plans nothing further.
    if (matchState == 1) {
        // A link the command line connected already is a board to work with.
        if (ctx.m_mode == ModeNone) plan.next = StartupNext::SelectOption;
    } else if (matchState == 0) {
        plan.next = StartupNext::MissingEntries;
        plan.missingEntries = MissingEntriesNote(ctx.m_scanList);
    }
    return plan;
}

std::string MissingEntriesNote(const DeviceList& scanned) {
    std::string text =
        "Note: The following PCI device(s) do not have entries in the\n"
        "device properties list.  Please add their configuration in the\n"
        "Properties Window.\n\n";
    for (const DeviceRecord& record : scanned) {
        if (record.status & StatusHasPropertyEntry) continue;
        char line[96];
        std::snprintf(line, sizeof line, "  - Device ID:  %04x %04x    [Bus: %02X  Slot: %02X]\n", record.deviceId,
                      record.vendorId, record.busNumber, record.slotNumber);
        text += line;
    }
    return text + "\n";
}
