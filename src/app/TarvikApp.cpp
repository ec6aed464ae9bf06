/*
 * Owns the QIV API, the sleeper, the device context and the document. It moves the context between
 * PCI, serial and no-device modes, updating the mode, access object and PCI handle together before
 * refreshing the main window. Shutdown does its work only once, whether from an explicit call or
 * from the destructor.
 */
#include "app/TarvikApp.h"

#include <cstdio>

#include "access/DeviceScan.h"
#include "app/SerialLinkSetup.h"
#include "serial/SerialLink.h"

CTarvikApp::CTarvikApp(std::unique_ptr<QivApi> api, Prompter& prompter, std::unique_ptr<Sleeper> sleeper)
    : m_api(std::move(api)),
      m_sleeper(sleeper ? std::move(sleeper) : std::make_unique<RealSleeper>()),
      m_ctx(*m_api, prompter, *m_sleeper),
      m_doc(m_ctx) {
    InstallSerialAccess(m_ctx);
}

CTarvikApp::~CTarvikApp() { Shutdown(); }

int CTarvikApp::Startup(const std::string& propertiesPath) {
    const int scanned = ScanBus(m_ctx);
    m_doc.OpenAtStartup(propertiesPath);
    return scanned;
}

int CTarvikApp::SerialConnect() {
    if (m_ctx.m_mode == ModeSerial) return 1;
    if (!m_ctx.SerialAccess().Connect()) {
        // A failed connect closes the half-opened link and leaves the mode as it was.
        m_ctx.CloseSerialLink();
        return 0;
    }
    // Serial mode keeps no PCI handle, so any open one is closed and cleared.
    if (m_ctx.m_hDevice) {
        m_api->QivPciDeviceClose(m_ctx.m_hDevice);
        m_ctx.m_hDevice = nullptr;
    }
    m_ctx.m_pAccess = &m_ctx.SerialAccess();
    m_ctx.m_mode = ModeSerial;
    m_ctx.Frame().UpdateModeDisplay();
    return 1;
}

bool CTarvikApp::SerialDisconnect() {
    if (m_ctx.m_mode != ModeSerial) return false;
    m_ctx.CloseSerialLink();
    if (m_ctx.m_noPciDevices) {
        m_ctx.m_mode = ModeNone;
        m_ctx.m_pAccess = nullptr;
        m_ctx.Frame().UpdateModeDisplay();
        return true;
    }
    m_ctx.m_mode = ModePci;
    m_ctx.m_pAccess = &m_ctx.PciAccess();
    OpenDevice(m_ctx, m_ctx.m_selIndex);
    m_ctx.Frame().UpdateModeDisplay();
    // Returns false when back in PCI mode; only the switch to mode None returns true.
    return false;
}

int CTarvikApp::ConnectAtStartup(const CommandLine& options) {
    const std::vector<ChipType> emulated = options.simulate ? options.simulatedChips : std::vector<ChipType>{};
    if (!ConfigureSerialLink(m_ctx, options.serialDevice, emulated, options.simStateDir)) return 0;
    // Without a --serial device nothing connects here and 1 is returned; an emulated board, if one
    // was started, serves later connects.
    return options.serialDevice.empty() ? 1 : SerialConnect();
}

void CTarvikApp::Shutdown() {
    // The flag makes a second call, such as the destructor's after an explicit Shutdown, do
    // nothing.
    if (m_shutDown) return;
    m_shutDown = true;
    if (m_ctx.m_mode == ModeSerial) m_ctx.CloseSerialLink();
    m_ctx.m_scanList.Clear();
    m_ctx.m_propList.Clear();
    if (m_ctx.m_hDevice) {
        m_api->QivPciDeviceClose(m_ctx.m_hDevice);
        m_ctx.m_hDevice = nullptr;
    }
}

std::string CTarvikApp::SdkVersionText() const {
    uint8_t major = 0, minor = 0, revision = 0;
    m_api->QivSdkVersion(major, minor, revision);
    char text[16];
    // Each part prints as unpadded hex, so 2, 1 and 0 give "2.10".
    std::snprintf(text, sizeof text, "%x.%x%x", major, minor, revision);
    return text;
}

std::string PropertiesCellText(const DeviceRecord& record, const std::string& propPath) {
    // A device with a property entry shows the file name part of the properties path, or "User
    // Defined Properties" when no path is set.
    if (record.status & StatusHasPropertyEntry)
        return propPath.empty() ? "User Defined Properties" : FileNamePart(propPath);
    if (record.status & StatusNotReferenceBoard) return "Not Supported";
    return "Default Properties";
}

std::string DeviceListingText(const DeviceContext& ctx) {
    std::string text;
    for (const DeviceRecord& record : ctx.m_scanList) {
        const std::string_view label = ChipLabel(static_cast<ChipType>(record.chipType));
        text += record.description + "  " + (label.empty() ? std::string("(unknown chip)") : std::string(label)) +
                "  " + PropertiesCellText(record, ctx.m_propPath) + "\n";
    }
    return text;
}
