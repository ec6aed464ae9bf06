/*
 * Builds the display rows of the device selection list from the scanned devices and keeps a marked
 * row apart from the context's selection. Keys and clicks only move the mark; Select copies it
 * into the context and opens that device, and ChipButton maps the marked device's chip type to a
 * button index.
 */
#include "app/DeviceSelectModel.h"

#include <algorithm>

#include "access/DeviceScan.h"
#include "access/HexFormat.h"
#include "app/TarvikApp.h"

namespace {

std::string Prefixed(uint32_t value, int digits) { return "0x" + Hex(value, digits); }

}  // namespace

CDeviceSelectModel::CDeviceSelectModel(DeviceContext& ctx) : m_ctx(ctx) {
    for (const DeviceRecord& record : ctx.m_scanList) {
        // Bus 0, slot 0 is the host bridge's place: a device reported there has no real location.
        const bool noLocation = record.busNumber == 0 && record.slotNumber == 0;
        // Bus and slot cells show "--" for the host bridge's place, IDs show as 0x-prefixed hex.
        m_rows.push_back({"   ", noLocation ? "--" : Prefixed(record.busNumber, 2),
                          noLocation ? "--" : Prefixed(record.slotNumber, 2), Prefixed(record.deviceId, 4),
                          Prefixed(record.vendorId, 4), PropertiesCellText(record, ctx.m_propPath)});
    }
    // The mark starts on the context's current selection.
    m_marked = ctx.m_selIndex;
}

void CDeviceSelectModel::Mark(int row) {
    // An out-of-range row leaves the mark where it was.
    if (row >= 0 && static_cast<size_t>(row) < m_rows.size()) m_marked = row;
}

// Moves are taken from selectedRow, the list's own row, not from m_marked; page keys step one row
// just like the arrows.
void CDeviceSelectModel::MoveMark(ListKey key, int selectedRow) {
    if (m_rows.empty()) return;
    const int last = static_cast<int>(m_rows.size()) - 1;
    switch (key) {
        case ListKey::Up:
        case ListKey::PageUp: Mark(std::max(selectedRow - 1, 0)); break;
        case ListKey::Down:
        case ListKey::PageDown: Mark(std::min(selectedRow + 1, last)); break;
        case ListKey::Home: Mark(0); break;
        case ListKey::End: Mark(last); break;
    }
}

// The button index is the chip type minus one; a record outside Chip6271..Chip6275 or no record at
// the mark gives no button.
std::optional<int> CDeviceSelectModel::ChipButton() const {
    const DeviceRecord* record = m_ctx.m_scanList.At(static_cast<size_t>(m_marked));
    if (!record || record->chipType < Chip6271 || record->chipType > Chip6275) return std::nullopt;
    return static_cast<int>(record->chipType) - 1;
}

void CDeviceSelectModel::Select() {
    // Only PCI mode with at least one row changes the selection; the marked row is narrowed to
    // uint8_t.
    if (m_ctx.m_mode != ModePci || m_rows.empty()) return;
    m_ctx.m_selIndex = static_cast<uint8_t>(m_marked);
    OpenDevice(m_ctx, m_ctx.m_selIndex);
}
