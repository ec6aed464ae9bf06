#pragma once
// The application-wide device state: which board is current, how it is
// reached, and the services every tool uses to reach it. There is exactly one
// current device, mode and access object; m_mode, m_pAccess and m_hDevice
// change only on the user-interface thread, and only through the transitions
// in DeviceScan and ModeSwitch.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "access/ChipAccess.h"
#include "access/DeviceRecord.h"
#include "access/FrameEvents.h"
#include "access/Prompter.h"
#include "access/QivApi.h"
#include "access/SerialSettings.h"
#include "access/Sleeper.h"

class DeviceContext {
public:
    DeviceContext(QivApi& api, Prompter& prompter, Sleeper& sleeper);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // Services.
    QivApi& Api() const { return *m_api; }
    Prompter& Ask() const { return *m_prompter; }
    Sleeper& Wait() const { return *m_sleeper; }
    FrameEvents& Frame() const { return m_frame ? *m_frame : m_noFrame; }
    void SetFrame(FrameEvents* frame) { m_frame = frame; }
    bool HasFrame() const { return m_frame != nullptr; }

    // The serial subsystem installs its access object here, with what closes
    // its link when serial mode is left.
    void SetSerialAccess(std::unique_ptr<CChipAccess> access, std::function<void()> closeLink = {});
    void CloseSerialLink() {
        if (m_closeSerialLink) m_closeSerialLink();
    }
    CChipAccess& PciAccess() { return *m_pciAccess; }
    CChipAccess& SerialAccess() { return *m_serialAccess; }

    ChipType CurrentChip() const { return static_cast<ChipType>(m_device.chipType); }

    // State.
    QivHandle m_hDevice = nullptr;
    DeviceRecord m_device;
    uint8_t m_selIndex = 0;
    std::atomic<CommMode> m_mode{ModeNone};
    std::atomic<CChipAccess*> m_pAccess{nullptr};
    DeviceList m_scanList;
    DeviceList m_propList;
    bool m_noPciDevices = true;
    int m_matchState = -1;
    int m_loadStatus = 0;
    std::string m_propPath;
    bool m_propsChanged = false;
    bool m_flashWarning = true;
    bool m_showProtocolMsgs = false;
    SerialSettings m_serial;

private:
    QivApi* m_api;
    Prompter* m_prompter;
    Sleeper* m_sleeper;
    FrameEvents* m_frame = nullptr;
    static inline FrameEvents m_noFrame;
    std::unique_ptr<CChipAccess> m_pciAccess;
    std::unique_ptr<CChipAccess> m_serialAccess;
    std::function<void()> m_closeSerialLink;
};
