/*
 * Enumerates devices in two steps: it first asks the library for a count, then asks for each
 * position in turn. Each found record gets reference-board presets when its IDs match a known
 * board, or the not-reference flag otherwise. Chip recognition then opens the device, so
 * ctx.m_hDevice changes during the scan. After the scan, device 0 is opened, which closes the
 * handle left by the last recognition.
 */
#include "access/DeviceScan.h"

#include <string>

#include "access/ChipRecognition.h"
#include "access/ReferenceBoards.h"

int RecogniseChip(DeviceContext& ctx, DeviceRecord& record) {
    QivApi& api = ctx.Api();
    // When closing the previous handle fails, the function returns 0 and leaves that handle in
    // place.
    if (ctx.m_hDevice) {
        if (api.QivPciDeviceClose(ctx.m_hDevice) != kQivSuccess) return 0;
        ctx.m_hDevice = nullptr;
    }
    if (api.QivPciDeviceOpen(record.Location(), ctx.m_hDevice) != kQivSuccess) {
        ctx.m_hDevice = nullptr;
        return 0;
    }

    int status = 0;
    // Each register read overwrites status, and the recognition result alone decides the return
    // value.
    record.chipType = RecogniseChipType(
        [&](uint32_t offset) { return api.QivRegisterRead(ctx.m_hDevice, offset, &status); }, record.SerialText());
    return record.chipType != ChipNone ? 1 : 0;
}

int ScanBus(DeviceContext& ctx) {
    QivApi& api = ctx.Api();
    QivLocation location;
    uint32_t request = kQivFindCount;
    // With no devices found, the mode, access object and flags are reset to none before the
    // display refreshes.
    if (api.QivPciDeviceFind(location, request) != kQivSuccess || request == 0) {
        ctx.m_mode = ModeNone;
        ctx.m_noPciDevices = true;
        ctx.m_matchState = 1;
        ctx.m_pAccess = nullptr;
        ctx.Frame().UpdateModeDisplay();
        return 0;
    }

    // The count request writes the number of devices back into request.
    const uint32_t count = request;
    ctx.m_noPciDevices = false;
    ctx.m_pAccess = &ctx.PciAccess();
    ctx.m_mode = ModePci;

    DeviceRecord record;
    for (uint32_t i = 0; i < count; ++i) {
        // The reset keeps the previous device's description and status, which is why status is set
        // again below.
        record.ResetToDefaults();
        QivLocation found = record.Location();
        uint32_t position = i;
        if (api.QivPciDeviceFind(found, position) != kQivSuccess) {
            // A failed position lookup empties the scan list. The PCI mode and access object set
            // above stay in place.
            ctx.m_scanList.Clear();
            return 0;
        }
        record.SetLocation(found);

        record.status = 0;
        if (const ReferenceBoard* board = FindReferenceBoard(record.deviceId, record.vendorId))
            ApplyPresets(*board, record);
        else
            record.status = StatusNotReferenceBoard;

        RecogniseChip(ctx, record);
        record.description = record.FormatDescription();
        ctx.m_scanList.Append(record);
    }
    return OpenDevice(ctx, 0);
}

int OpenDevice(DeviceContext& ctx, size_t index) {
    QivApi& api = ctx.Api();
    if (ctx.m_hDevice) {
        // A failed close is only reported; the handle is dropped either way, and the open goes
        // ahead.
        if (api.QivPciDeviceClose(ctx.m_hDevice) != kQivSuccess)
            ctx.Ask().Message("ERROR: Failed to release old device handle.");
        ctx.m_hDevice = nullptr;
    }

    const DeviceRecord* scanned = ctx.m_scanList.At(index);
    // An index outside the scan list yields a default record, so the error message below has an
    // empty description.
    DeviceRecord record = scanned ? *scanned : DeviceRecord{};
    QivHandle handle = nullptr;
    if (scanned && api.QivPciDeviceOpen(record.Location(), handle) == kQivSuccess) {
        ctx.m_hDevice = handle;
        ctx.m_device = record;
        ctx.Frame().UpdateModeDisplay();
        return 1;
    }
    // The backend's reason (a file it may not open, and what to do) follows on its own line.
    const std::string reason = api.LastError();
    ctx.Ask().Message("ERROR: Unable to open device: " + record.description + (reason.empty() ? "" : "\n" + reason));
    ctx.Frame().DisableAll();
    return 0;
}
