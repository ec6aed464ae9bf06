#pragma once
// The register groups of each chip, defined in one data file per chip.

#include "regviews/RegisterMap.h"

namespace maps {

extern const RegisterGroup k6271Local, k6271Pci, k6271RunTime, k6271Dma, kBridgeQueue;
extern const RegisterGroup k6273Local, k6273Pci, k6273RunTime, k6273Dma;
extern const RegisterGroup kQ620RunTime, kQ620Queue, kQ620MemoryController, kQ620Dma, kQ620Local, kQ620Pci, kQ620Cpu;
extern const RegisterGroup k6275Pci, k6275Local, k6275ChipSelect, k6275RunTime;

}  // namespace maps
