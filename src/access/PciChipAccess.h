#pragma once
// PCI-mode access: forwards each operation to the device library and owns the
// per-chip reset sequences that keep the PCI settings a reset would clear.

#include "access/ChipAccess.h"

class DeviceContext;

class CPciChipAccess : public CChipAccess {
public:
    explicit CPciChipAccess(DeviceContext& ctx) : m_ctx(ctx) {}

    int Connect() override { return 0; }
    int ResetIop(QivHandle handle, int holdInReset) override;
    int PciConfigRead(uint32_t bus, uint32_t slot, uint32_t offset, uint32_t& value) override;
    int RegisterRead(QivHandle handle, uint32_t offset, uint32_t& value) override;
    int RegisterWrite(QivHandle handle, uint32_t offset, uint32_t value) override;
    int PciConfigWrite(uint32_t bus, uint32_t slot, uint32_t offset, const uint32_t* value) override;
    int RegisterReadAll(QivHandle handle, uint32_t offset, uint32_t byteCount, uint32_t* buffer) override;
    int PciConfigReadAll(uint32_t bus, uint32_t slot, uint32_t* buffer) override;
    int EepromRead(QivHandle handle, uint32_t eepromType, uint16_t* buffer, uint32_t byteCount) override;
    int EepromWrite(QivHandle handle, uint32_t eepromType, const uint16_t* buffer, uint32_t byteCount) override;
    // MemoryRead, MemoryWrite, CpuRegisterRead, CpuRegisterWrite and
    // MemoryReadBlock keep the base behaviour: PCI-mode callers reach local
    // memory through the device library's local-space operations instead.

private:
    int ResetBridge(QivHandle handle, int holdInReset);  // 6271, 6273
    int ResetQ620(QivHandle handle, int holdInReset);
    int Reset6275(QivHandle handle);
    bool Fail(const char* message);

    DeviceContext& m_ctx;
};
