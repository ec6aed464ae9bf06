/*
 * Maps the context's communication mode to the window title, the connect button text, the two
 * status pane texts and the serial-link flag; in serial mode it also checks whether the link was
 * lost.
 */
#include "app/ModeDisplay.h"

#include <cstdio>

#include "serial/SerialLink.h"

ModeDisplay DescribeMode(const DeviceContext& ctx) {
    switch (ctx.m_mode.load()) {
        case ModePci:
            return {"PCI Mode - Device Selected: " + ctx.m_device.description, "Connect to IOP",
                    "Communicating through PCI Mode", "Communication Mode: PCI", false};
        case ModeSerial: {
            // 96 bytes holds the longer link-lost title with two four-digit hex IDs; snprintf
            // truncates anything longer.
            char title[96];
            if (SerialLinkLost(ctx)) {
                std::snprintf(title, sizeof title, "Serial Mode - Link lost to: Device ID: %04X,  Vendor ID: %04X",
                              ctx.m_device.deviceId, ctx.m_device.vendorId);
                return {title, "Disconnect (link lost)", "Serial link lost: disconnect, then connect again",
                        "Communication Mode: Serial, link lost", true};
            }
            std::snprintf(title, sizeof title, "Serial Mode - Connected to: Device ID: %04X,  Vendor ID: %04X",
                          ctx.m_device.deviceId, ctx.m_device.vendorId);
            return {title, "Disconnect from IOP", "Communicating through Serial Mode", "Communication Mode: Serial",
                    true};
        }
        case ModeNone: break;
    }
    // Mode None, and any mode value the switch does not return for, ends here with the no-device
    // display.
    return {"Tarvik - No device connected", "Connect to IOP", "Select an option", "Communication Mode: None", false};
}
