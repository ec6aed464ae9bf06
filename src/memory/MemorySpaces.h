#pragma once
// The spaces the memory window reaches in PCI mode: local spaces 0 to 3 and
// the DMA scratch buffer, each at the host address its console variable holds.

#include <array>
#include <cstdint>
#include <string_view>

#include "access/VariableTable.h"

enum class MemorySpace { S0, S1, S2, S3, DmaBuffer };

struct MemorySpaceInfo {
    MemorySpace space;
    std::string_view button;          // the space's radio button
    std::string_view caption;         // the offset field's caption once the space is chosen
    std::string_view openingCaption;  // the caption when the window opens on the space
};

// In the order the window offers them and picks the first available one.
inline constexpr std::array<MemorySpaceInfo, 5> kMemorySpaces{{
    {MemorySpace::S0, "S0", "Offset from S0", "Offset from S0"},
    {MemorySpace::S1, "S1", "Offset from S1", "Offset from S1"},
    {MemorySpace::S2, "S2", "Offset from S2", "Offset from S2"},
    {MemorySpace::S3, "S3", "Offset from S3", "Offset from S3"},
    {MemorySpace::DmaBuffer, "DMA buf", "Offset from DMA Buffer", "Offset from DmaBuf"},
}};

const MemorySpaceInfo& InfoOf(MemorySpace space);

// The host address of the space's first byte.
uint32_t SpaceBase(const VariableTable& variables, MemorySpace space);

// Whether the device library maps the space: it reports an absent window as
// FFFFFFFF or, for a base address register it leaves unmapped, as 0.
bool SpaceMapped(uint32_t base);
