/*
 * Holds the memory window's state and carries out its actions on one 256-byte block. Read, Write
 * and Fill turn the offset field into an address, either the offset plus the chosen space's host
 * base or the offset itself in serial mode. They then touch the board, move the current position
 * there and reread the block. Next steps 256 bytes on from the current position. ShowBlock fills
 * both the MemoryBlock that Write copies back and the hex lines the display draws, and it stops at
 * the first unit it cannot read. Complaints go through the context's prompter; the bool results
 * only say whether the offset field takes the focus again.
 */
#include "memory/MemoryWindowModel.h"

#include <cstdio>
#include <string_view>

#include "access/BoardMemory.h"
#include "access/HexFormat.h"
#include "access/ParseHex.h"
#include "memory/SerialAddressLimit.h"
#include "serial/SerialLink.h"

namespace {

constexpr std::string_view kNoSpaces = "No memory spaces are enabled";
constexpr std::string_view kFirstUnitFaults = "Invalid address!";
constexpr std::string_view kBeyondLimit = "Invalid address";
constexpr std::string_view kBlockWriteFailed = "Block memory write failed";
constexpr std::string_view kLocalAddressCaption = "Local Address";
// No space can be chosen, so the caption names none.
constexpr std::string_view kNoSpaceCaption = "Offset";
constexpr int kDigitsPerByte = 2;
constexpr int kAddressDigits = 8;

std::string UnreadableUnit(uint32_t address) {
    char text[32];
    std::snprintf(text, sizeof text, "Invalid address: 0x%08X", address);
    return text;
}

// A lost serial link is named as what stopped the access, not the address.
std::string UnlessLinkLost(const DeviceContext& ctx, std::string failure) {
    return SerialLinkLost(ctx) ? std::string(kSerialLinkLostText) : failure;
}

// A fill that ends early says how far it came: the memory before is filled.
std::string FillStoppedAt(uint32_t address, uint64_t done, uint64_t total) {
    char text[128];
    std::snprintf(text, sizeof text, "Memory fill stopped: 0x%08X cannot be written (0x%llX of 0x%llX bytes filled)",
                  address, static_cast<unsigned long long>(done), static_cast<unsigned long long>(total));
    return text;
}

std::string FillCancelled(uint64_t done, uint64_t total) {
    char text[96];
    std::snprintf(text, sizeof text, "Memory fill cancelled: 0x%llX of 0x%llX bytes filled",
                  static_cast<unsigned long long>(done), static_cast<unsigned long long>(total));
    return text;
}

}  // namespace

// Serial mode needs no variable table or spaces: m_space stays empty and AddressOf never consults
// it.
MemoryWindowModel::MemoryWindowModel(DeviceContext& ctx) : m_ctx(ctx), m_serial(ctx.m_mode == ModeSerial) {
    if (m_serial) {
        m_caption = kLocalAddressCaption;
        return;
    }
    // A table that cannot be read leaves every space unmapped.
    ReloadVariableTable(ctx, m_variables);
    // The first mapped space in table order is chosen; with S0 unmapped and S1 mapped, S1 is
    // chosen with its opening caption.
    for (const MemorySpaceInfo& info : kMemorySpaces) {
        if (SpaceEnabled(info.space)) {
            m_space = info.space;
            m_caption = info.openingCaption;
            return;
        }
    }
    // Nothing is mapped, so m_space stays empty and every later action complains through
    // AddressOf.
    m_caption = kNoSpaceCaption;
}

bool MemoryWindowModel::SpaceEnabled(MemorySpace space) const {
    return !m_serial && SpaceMapped(SpaceBase(m_variables, space));
}

void MemoryWindowModel::SelectSpace(MemorySpace space) {
    if (!SpaceEnabled(space)) return;
    m_space = space;
    m_caption = InfoOf(space).caption;
}

std::optional<uint32_t> MemoryWindowModel::TypedOffset() {
    const auto offset = ReadHexField(m_offsetText);
    if (!offset) m_ctx.Ask().Message(std::string(kNonHexMessage));
    return offset;
}

std::optional<uint32_t> MemoryWindowModel::AddressOf(uint32_t offset) {
    // In serial mode the typed offset is already the local address.
    if (m_serial) return offset;
    if (!m_space) {
        m_ctx.Ask().Message(std::string(kNoSpaces));
        return std::nullopt;
    }
    // Unsigned addition wraps: base 0xFFFFF000 plus offset 0x2000 gives 0x1000.
    return SpaceBase(m_variables, *m_space) + offset;
}

void MemoryWindowModel::MoveTo(uint32_t address, uint32_t offset) {
    m_currentAddress = address;
    m_currentOffset = offset;
}

bool MemoryWindowModel::ReadBlock() {
    // Set before the offset is checked, so Write Block is enabled afterwards even if nothing was
    // read; it then copies the block as it stands, zeros before any read.
    m_blockRead = true;
    const auto offset = TypedOffset();
    if (!offset) return false;
    const auto address = AddressOf(*offset);
    // A missing space is not the offset's fault, so the field does not take the focus.
    if (!address) return true;
    uint32_t first = 0;
    // In PCI mode the first unit is probed before moving, so a fault there leaves the position and
    // lines unchanged; serial mode skips the probe and relies on ShowUnit's limit check.
    if (!m_serial && !ReadBoardUnit(m_ctx, *address, m_width, first)) {
        m_ctx.Ask().Message(std::string(kFirstUnitFaults));
        return true;
    }
    MoveTo(*address, *offset);
    ShowBlock(*address);
    return true;
}

bool MemoryWindowModel::NextBlock() {
    // Before any Read, Next behaves as Read on the typed offset.
    if (!m_blockRead) return ReadBlock();
    // Steps from the position last shown, not from the field; a current offset of 0x200 becomes
    // 0x300 and the field is rewritten with it.
    MoveTo(m_currentAddress + MemoryBlock::kBytes, m_currentOffset + MemoryBlock::kBytes);
    m_offsetText = Hex(m_currentOffset, kAddressDigits);
    ShowBlock(m_currentAddress);
    return true;
}

bool MemoryWindowModel::WriteBlock() {
    const auto offset = TypedOffset();
    if (!offset) return false;
    const auto address = AddressOf(*offset);
    if (!address) return true;
    bool written = true;
    // Writes the held block unit by unit in the current width and stops at the first failed write.
    // The block may have been read in another width; its bytes are stored least significant first,
    // so they go back byte for byte.
    for (uint32_t at = 0; at < MemoryBlock::kBytes && written; at += static_cast<uint32_t>(m_width))
        written = static_cast<bool>(WriteBoardUnit(m_ctx, *address + at, m_width, m_block.Unit(at, m_width)));
    MoveTo(*address, *offset);
    ShowBlock(*address);
    // The block is reread either way; only in serial mode is a failed write also reported.
    if (!written && m_serial) m_ctx.Ask().Message(UnlessLinkLost(m_ctx, std::string(kBlockWriteFailed)));
    return true;
}

bool MemoryWindowModel::Fill(const FillOptions& options) {
    const auto offset = TypedOffset();
    if (!offset) return false;
    const auto address = AddressOf(*offset);
    if (!address) return true;
    const auto width = static_cast<uint32_t>(m_width);
    // The size is rounded down to whole units: size 7 in width 4 fills 4 bytes. A 64-bit count
    // keeps done + width from wrapping near 0xFFFFFFFF.
    const uint64_t total = uint64_t{options.size / width} * width;
    FillValues values(options, m_width);
    std::optional<std::string> stopped;
    for (uint64_t done = 0; done < total && !stopped; done += width) {
        // Widths 1, 2 and 4 divide 0x1000, so the callback runs at done 0, 0x1000, 0x2000 and so
        // on, before that step's write; a false answer stops the fill with nothing more written.
        if (done % kFillStepBytes == 0 && onFillProgress && !onFillProgress(done, total)) {
            stopped = FillCancelled(done, total);
        } else if (const uint32_t at = *address + static_cast<uint32_t>(done);
                   !WriteBoardUnit(m_ctx, at, m_width, values.Next())) {
            stopped = FillStoppedAt(at, done, total);
        }
    }
    // Even a stopped fill moves to its start and shows the first block, then reports where it
    // stopped.
    MoveTo(*address, *offset);
    ShowBlock(*address);
    if (stopped) m_ctx.Ask().Message(*stopped);
    return true;
}

void MemoryWindowModel::ShowBlock(uint32_t address) {
    // The display holds this vector by reference, and onLineShown repaints after each line, so the
    // lines appear one by one.
    m_lines.clear();
    const auto width = static_cast<uint32_t>(m_width);
    std::optional<std::string> failure;
    // 16 lines of 16 bytes; in width 4 each line holds 4 units of 8 hex digits.
    for (uint32_t lineStart = 0; lineStart < MemoryBlock::kBytes && !failure; lineStart += kLineBytes) {
        std::string line = Hex(address + lineStart, kAddressDigits) + ":  ";
        for (uint32_t at = lineStart; at < lineStart + kLineBytes && !failure; at += width)
            failure = ShowUnit(address + at, at, line);
        // A line cut short is shown too, before the complaint.
        m_lines.push_back(std::move(line));
        if (onLineShown) onLineShown();
    }
    // The width is recorded even when a read failed partway through the block.
    m_block.SetWidth(m_width);
    if (failure) m_ctx.Ask().Message(*failure);
}

std::optional<std::string> MemoryWindowModel::ShowUnit(uint32_t address, uint32_t blockOffset, std::string& line) {
    // In serial mode, addresses above the board's limit are refused before any read is tried.
    if (m_serial && !SerialAddressAllowed(m_ctx.m_device.deviceId, address)) return std::string(kBeyondLimit);
    uint32_t value = 0;
    if (!ReadBoardUnit(m_ctx, address, m_width, value)) return UnlessLinkLost(m_ctx, UnreadableUnit(address));
    m_block.SetUnit(blockOffset, m_width, value);
    // Width 2 adds 4 hex digits and a space to the line.
    line += Hex(value, kDigitsPerByte * m_width) + ' ';
    return std::nullopt;
}
