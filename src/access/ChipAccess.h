#pragma once
// The access interface through which every tool reaches a board. Two
// implementations exist: PCI mode (CPciChipAccess) and serial mode
// (CSerialChipAccess). Every operation returns kAccessSuccess or
// kAccessFailure; the base class does nothing and fails. Unused arguments
// are still passed; the handle is ignored in serial mode.

#include <cstdint>

#include "access/QivApi.h"

constexpr int kAccessSuccess = 1;
constexpr int kAccessFailure = 0;

class CChipAccess {
public:
    virtual ~CChipAccess() = default;

    virtual int Connect() { return kAccessFailure; }
    virtual int ResetIop(QivHandle /*handle*/, int /*holdInReset*/) { return kAccessFailure; }
    virtual int PciConfigRead(uint32_t /*bus*/, uint32_t /*slot*/, uint32_t /*offset*/, uint32_t& /*value*/) { return kAccessFailure; }
    virtual int RegisterRead(QivHandle /*handle*/, uint32_t /*offset*/, uint32_t& /*value*/) { return kAccessFailure; }
    virtual int MemoryRead(QivHandle /*handle*/, uint32_t /*address*/, uint32_t& /*value*/, int /*width*/) { return kAccessFailure; }
    virtual int RegisterWrite(QivHandle /*handle*/, uint32_t /*offset*/, uint32_t /*value*/) { return kAccessFailure; }
    virtual int MemoryWrite(QivHandle /*handle*/, uint32_t /*address*/, uint32_t /*value*/, int /*width*/) { return kAccessFailure; }
    virtual int PciConfigWrite(uint32_t /*bus*/, uint32_t /*slot*/, uint32_t /*offset*/, const uint32_t* /*value*/) {
        return kAccessFailure;
    }
    // Reads byteCount / 4 consecutive local registers.
    virtual int RegisterReadAll(QivHandle /*handle*/, uint32_t /*offset*/, uint32_t /*byteCount*/, uint32_t* /*buffer*/) {
        return kAccessFailure;
    }
    // Fills an image of the configuration space from offset 0, indexed by
    // offset / 4; the buffer holds kPciConfigDwords values.
    virtual int PciConfigReadAll(uint32_t /*bus*/, uint32_t /*slot*/, uint32_t* /*buffer*/) { return kAccessFailure; }
    virtual int EepromRead(QivHandle /*handle*/, uint32_t /*eepromType*/, uint16_t* /*buffer*/, uint32_t /*byteCount*/) {
        return kAccessFailure;
    }
    virtual int EepromWrite(QivHandle /*handle*/, uint32_t /*eepromType*/, const uint16_t* /*buffer*/,
                            uint32_t /*byteCount*/) {
        return kAccessFailure;
    }
    virtual int CpuRegisterRead(uint8_t /*index*/, uint32_t& /*value*/) { return kAccessFailure; }
    virtual int CpuRegisterWrite(uint8_t /*index*/, uint32_t /*value*/) { return kAccessFailure; }
    virtual int MemoryReadBlock(QivHandle /*handle*/, uint32_t /*address*/, uint32_t /*unitCount*/, void* /*buffer*/,
                                int /*width*/) {
        return kAccessFailure;
    }
};
