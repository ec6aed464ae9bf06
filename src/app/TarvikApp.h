#pragma once
// The application object without its windows: owns the device library
// backend, the device state and the document, and runs start-up, the mode
// transitions of serial connect and disconnect, and shut-down. The Qt main
// window and the headless console both drive the program through it.

#include <memory>
#include <string>

#include "access/DeviceContext.h"
#include "app/CommandLine.h"
#include "app/TarvikDoc.h"

class CTarvikApp {
public:
    CTarvikApp(std::unique_ptr<QivApi> api, Prompter& prompter, std::unique_ptr<Sleeper> sleeper = nullptr);
    ~CTarvikApp();

    DeviceContext& Context() { return m_ctx; }
    CTarvikDoc& Doc() { return m_doc; }
    QivApi& Api() { return *m_api; }

    // Scans the bus and reads and matches the properties file. Returns the
    // scan's result (1 when a device was found and opened).
    int Startup(const std::string& propertiesPath = kDefaultPropertiesFile);

    // Serial connect from mode None or PCI: 1 when the serial access object
    // connected and is now current.
    int SerialConnect();
    // Serial disconnect: back to PCI mode on the selected device, or to mode
    // None when there is no PCI device (returns true then: the start-up
    // choice is to be offered again).
    bool SerialDisconnect();

    // Applies the command line's serial choices: --serial DEVICE is the
    // serial link's device, otherwise --simulate serves connects from an
    // emulated board. With --serial the link is connected at once. Returns
    // 0 when that connect (or starting the emulated board) failed.
    int ConnectAtStartup(const CommandLine& options);

    // Closes the serial link, clears both lists and closes an open device.
    void Shutdown();

    // "QIV PCI SDK Version %x.%x%x" numbers of the device library.
    std::string SdkVersionText() const;

private:
    std::unique_ptr<QivApi> m_api;
    std::unique_ptr<Sleeper> m_sleeper;
    DeviceContext m_ctx;
    CTarvikDoc m_doc;
    bool m_shutDown = false;
};

// The "Properties" text of a scanned device in the device selection list.
std::string PropertiesCellText(const DeviceRecord& record, const std::string& propPath);

// One line per scanned device: description, chip label, properties text.
std::string DeviceListingText(const DeviceContext& ctx);
