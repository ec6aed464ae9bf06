/*
 * Builds the context with a PCI access object bound to it and a plain CChipAccess for serial
 * access, which stays until the serial subsystem installs its own.
 */
#include "access/DeviceContext.h"

#include "access/PciChipAccess.h"

DeviceContext::DeviceContext(QivApi& api, Prompter& prompter, Sleeper& sleeper)
    : m_api(&api),
      m_prompter(&prompter),
      m_sleeper(&sleeper),
      m_pciAccess(std::make_unique<CPciChipAccess>(*this)),
      m_serialAccess(std::make_unique<CChipAccess>()) {}

DeviceContext::~DeviceContext() = default;

void DeviceContext::SetSerialAccess(std::unique_ptr<CChipAccess> access, std::function<void()> closeLink) {
    // A null access is replaced by a plain CChipAccess, so SerialAccess() always has an object to
    // return.
    m_serialAccess = access ? std::move(access) : std::make_unique<CChipAccess>();
    m_closeSerialLink = std::move(closeLink);
}
