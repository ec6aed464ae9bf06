#include "access/VariableTable.h"

#include <algorithm>

bool ReloadVariableTable(DeviceContext& ctx, VariableTable& table) {
    if (ctx.m_mode == ModeSerial) {
        table.hbuf = kNoHostAddress;
        table.hbufPhysical = kNoHostAddress;
        table.hbufSize = 0;
        return true;
    }
    QivCommonBuffer buffer;
    // A backend without a DMA scratch buffer (real boards through sysfs) still
    // has its windows: HBuf is then left unset instead of losing every variable.
    if (ctx.Api().QivPciCommonBufferGet(ctx.m_hDevice, buffer) != kQivSuccess)
        buffer = {kNoHostAddress, kNoHostAddress, 0};
    uint32_t bars[6] = {};
    if (ctx.Api().QivPciBaseAddressesGet(ctx.m_hDevice, bars) != kQivSuccess) return false;

    table.hbuf = buffer.virtualAddress;
    table.hbufPhysical = buffer.physicalAddress;
    table.hbufSize = buffer.size;
    switch (ctx.CurrentChip()) {
    case Chip6271:
    case Chip6273:
    case Chip6275:
        table.qiv = bars[0];
        table.qivIo = bars[1];
        std::copy(bars + 2, bars + 6, table.s.begin());
        break;
    case ChipQ620:
        // Space 0 begins with the chip's registers.
        table.qiv = bars[0];
        table.s[0] = bars[0];
        table.qivIo = kNoHostAddress;
        std::copy(bars + 1, bars + 4, table.s.begin() + 1);
        break;
    default:
        break;
    }
    return true;
}
