#pragma once
// The pages of the property sheet and the rule for moving between them:
// the Device Configuration page is checked before another page comes to
// the front, and stays in front while its check fails.

#include <functional>

enum PropertyPage : int { PageDeviceConfig = 0, PageSerial = 1, PageFont = 2 };

class PropertyPageSwitch {
public:
    PropertyPage Current() const { return m_current; }

    // The user asks for `page`; `leaveDeviceConfig` checks and stores the
    // Device Configuration page. Returns the page in front afterwards.
    PropertyPage Request(PropertyPage page, const std::function<bool()>& leaveDeviceConfig);

private:
    PropertyPage m_current = PageDeviceConfig;
};
