/*
 * Maps a space to its table row and host base address; InfoOf indexes kMemorySpaces by the enum
 * value, so the rows must stay in enum order.
 */
#include "memory/MemorySpaces.h"

const MemorySpaceInfo& InfoOf(MemorySpace space) { return kMemorySpaces[static_cast<size_t>(space)]; }

uint32_t SpaceBase(const VariableTable& variables, MemorySpace space) {
    // S0 to S3 index the variable table's s array by their enum value.
    return space == MemorySpace::DmaBuffer ? variables.hbuf : variables.s[static_cast<size_t>(space)];
}

bool SpaceMapped(uint32_t base) { return base != kNoHostAddress && base != 0; }
