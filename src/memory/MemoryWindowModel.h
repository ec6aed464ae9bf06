#pragma once
// The memory window: one 256-byte block of board memory read, stepped,
// copied and filled in 8-, 16- or 32-bit units. In PCI mode an address is a
// chosen space's host address plus the offset typed; in serial mode the
// offset is the IOP's local address. Messages go through the prompter.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "access/DeviceContext.h"
#include "access/VariableTable.h"
#include "memory/MemoryBlock.h"
#include "memory/MemoryFill.h"
#include "memory/MemorySpaces.h"

class MemoryWindowModel {
public:
    static constexpr int kLines = 16;
    static constexpr uint32_t kLineBytes = 16;
    static constexpr int kDefaultWidth = 4;

    // The window as it opens: in PCI mode the spaces come from the variables
    // reloaded now, and the first mapped one is chosen.
    explicit MemoryWindowModel(DeviceContext& ctx);

    bool SerialMode() const { return m_serial; }
    bool SpaceEnabled(MemorySpace space) const;
    std::optional<MemorySpace> Space() const { return m_space; }
    // Ignored for a space that is not enabled.
    void SelectSpace(MemorySpace space);
    const std::string& OffsetCaption() const { return m_caption; }

    int Width() const { return m_width; }
    void SetWidth(int bytes) { m_width = bytes; }
    const std::string& OffsetText() const { return m_offsetText; }
    void SetOffsetText(std::string text) { m_offsetText = std::move(text); }

    // Set by the first Read Block, even a failed one; enables Write Block.
    bool BlockRead() const { return m_blockRead; }
    const MemoryBlock& Block() const { return m_block; }
    // The lines last shown, upper case, a partial line last when a read failed.
    const std::vector<std::string>& Lines() const { return m_lines; }
    uint32_t CurrentAddress() const { return m_currentAddress; }
    uint32_t CurrentOffset() const { return m_currentOffset; }

    // Each returns false when the offset field is to take the focus again.
    bool ReadBlock();
    bool NextBlock();
    bool WriteBlock();  // copies the held block to the offset in the current width
    // Says so when the fill ends early: cancelled, or a unit that cannot be
    // written; the units before it are filled.
    bool Fill(const FillOptions& options);

    // Called after each line shown, so a window can redraw while a slow
    // link reads the rest.
    std::function<void()> onLineShown;
    // Called before each kFillStepBytes of a fill with the bytes filled so
    // far and the fill's whole size; the fill stops when it returns false.
    static constexpr uint64_t kFillStepBytes = 0x1000;
    std::function<bool(uint64_t done, uint64_t total)> onFillProgress;

private:
    // The offset field's value, or nullopt after complaining.
    std::optional<uint32_t> TypedOffset();
    // The address of `offset` in the chosen space, or nullopt after
    // complaining that no space is enabled.
    std::optional<uint32_t> AddressOf(uint32_t offset);
    // The address and offset the next step continues from.
    void MoveTo(uint32_t address, uint32_t offset);
    void ShowBlock(uint32_t address);
    // Reads the unit at `address` into the block and the line; the
    // complaint when it cannot be shown.
    std::optional<std::string> ShowUnit(uint32_t address, uint32_t blockOffset, std::string& line);

    DeviceContext& m_ctx;
    bool m_serial;
    VariableTable m_variables;
    std::optional<MemorySpace> m_space;
    std::string m_caption;
    int m_width = kDefaultWidth;
    std::string m_offsetText = "0";
    bool m_blockRead = false;
    MemoryBlock m_block;
    std::vector<std::string> m_lines;
    uint32_t m_currentAddress = 0;
    uint32_t m_currentOffset = 0;
};
