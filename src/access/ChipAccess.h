#pragma once
// The access interface through which every tool reaches a board. Two
// implementations exist: PCI mode (CPciChipAccess) and serial mode
// (CSerialChipAccess). Every operation returns 1 for success, 0 for failure;
// the base class does nothing and fails. Unused arguments are still passed;
// the handle is ignored in serial mode.

#include <cstdint>

#include "access/QivApi.h"

class CChipAccess {
public:
    virtual ~CChipAccess() = default;

    virtual int Connect() { return 0; }
    virtual int ResetIop(QivHandle /*handle*/, int /*holdInReset*/) { return 0; }
    virtual int PciConfigRead(uint32_t /*bus*/, uint32_t /*slot*/, uint32_t /*offset*/, uint32_t& /*value*/) { return 0; }
    virtual int RegisterRead(QivHandle /*handle*/, uint32_t /*offset*/, uint32_t& /*value*/) { return 0; }
    virtual int MemoryRead(QivHandle /*handle*/, uint32_t /*address*/, uint32_t& /*value*/, int /*width*/) { return 0; }
    virtual int RegisterWrite(QivHandle /*handle*/, uint32_t /*offset*/, uint32_t /*value*/) { return 0; }
    virtual int MemoryWrite(QivHandle /*handle*/, uint32_t /*address*/, uint32_t /*value*/, int /*width*/) { return 0; }
    virtual int PciConfigWrite(uint32_t /*bus*/, uint32_t /*slot*/, uint32_t /*offset*/, const uint32_t* /*value*/) {
        return 0;
    }
    // Reads byteCount / 4 consecutive local registers.
    virtual int RegisterReadAll(QivHandle /*handle*/, uint32_t /*offset*/, uint32_t /*byteCount*/, uint32_t* /*buffer*/) {
        return 0;
    }
    // Fills an image of the configuration space from offset 0, indexed by
    // offset / 4; the buffer holds kPciConfigDwords values.
    virtual int PciConfigReadAll(uint32_t /*bus*/, uint32_t /*slot*/, uint32_t* /*buffer*/) { return 0; }
    virtual int EepromRead(QivHandle /*handle*/, uint32_t /*eepromType*/, uint16_t* /*buffer*/, uint32_t /*byteCount*/) {
        return 0;
    }
    virtual int EepromWrite(QivHandle /*handle*/, uint32_t /*eepromType*/, const uint16_t* /*buffer*/,
                            uint32_t /*byteCount*/) {
        return 0;
    }
    virtual int CpuRegisterRead(uint8_t /*index*/, uint32_t& /*value*/) { return 0; }
    virtual int CpuRegisterWrite(uint8_t /*index*/, uint32_t /*value*/) { return 0; }
    virtual int MemoryReadBlock(QivHandle /*handle*/, uint32_t /*address*/, uint32_t /*unitCount*/, void* /*buffer*/,
                                int /*width*/) {
        return 0;
    }
};
