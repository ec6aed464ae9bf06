#pragma once
// What core code tells the main window. Every notification is optional:
// without a window (tests, --list, the headless console) nothing happens.

#include <string>

class FrameEvents {
public:
    virtual ~FrameEvents() = default;
    // Bring title, status texts, menus, toolbar and command states up to date
    // for the current mode and chip type.
    virtual void UpdateModeDisplay() {}
    // Disable every command that needs a device.
    virtual void DisableAll() {}
    // Show the properties file path in the status bar's third pane.
    virtual void ShowPropertiesPath(const std::string& /*path*/) {}
    // Apply the console font and settings that were just loaded.
    virtual void ApplyConsoleSettings() {}
};
