#pragma once
// What the main window shows for the current mode: title, connect button,
// the activity and mode panes of the status bar, and whether the terminal
// pane has a serial link.

#include <string>

#include "access/DeviceContext.h"

struct ModeDisplay {
    std::string title;
    std::string connectButton;
    std::string activity;  // status pane 0
    std::string modeText;  // status pane 2
    bool serialLink = false;
};

ModeDisplay DescribeMode(const DeviceContext& ctx);

constexpr const char* kScanningTitle = "PCI Mode - Scanning system for QIV devices...";
constexpr const char* kScanErrorTitle = "PCI Mode - Error in scanning system for QIV devices";
constexpr const char* kConnectingText = "Connecting...";
constexpr const char* kDisconnectingText = "Disconnecting...";
