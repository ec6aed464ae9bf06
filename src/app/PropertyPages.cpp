/*
 * Switches the page in front, but leaves the Device Configuration page only once its check passes.
 */
#include "app/PropertyPages.h"

PropertyPage PropertyPageSwitch::Request(PropertyPage page, const std::function<bool()>& leaveDeviceConfig) {
    if (page == m_current) return m_current;
    if (m_current == PageDeviceConfig && !leaveDeviceConfig()) return m_current;
    m_current = page;
    return m_current;
}
