#pragma once
// The "Select a PCI Device" view without its widgets: the rows of the
// scanned list, the marked row, key movement, the chip-type radio buttons
// and the Select action.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "access/DeviceContext.h"

inline constexpr std::array<std::string_view, 6> kDeviceColumns{"   ", "Bus", "Slot", "Device ID", "Vendor ID",
                                                                "Properties"};
// Extra width of each column beyond its title text, in pixels.
inline constexpr std::array<int, 6> kDeviceColumnPadding{25, 25, 25, 25, 25, 90};
// Radio buttons after "Chip Type:", for chip types 1 to 4.
inline constexpr std::array<std::string_view, 4> kChipButtons{"PCI 6271", "PCI 6273", "Q620", "PCI6275"};

enum class ListKey { Up, Down, PageUp, PageDown, Home, End };

class CDeviceSelectModel {
public:
    explicit CDeviceSelectModel(DeviceContext& ctx);

    // Cell texts of every scanned device, one array per row in column order.
    const std::vector<std::array<std::string, 6>>& Rows() const { return m_rows; }

    int Marked() const { return m_marked; }
    void Mark(int row);
    // Moves the mark from `selectedRow`, the row selected when the key came.
    void MoveMark(ListKey key, int selectedRow);

    // The radio button that shows the marked device's chip type (0 to 3), or
    // nothing for a device whose chip is not recognised.
    std::optional<int> ChipButton() const;

    // "&Select" and double click: in PCI mode the marked device becomes the
    // open device.
    void Select();

private:
    DeviceContext& m_ctx;
    std::vector<std::array<std::string, 6>> m_rows;
    int m_marked = 0;
};
