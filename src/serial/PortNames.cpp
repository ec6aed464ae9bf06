/*
 * Turns COM numbers into default tty paths, COM1 becoming /dev/ttyS0, and into user-facing port
 * labels.
 */
#include "serial/PortNames.h"

std::string DefaultPortDevice(uint32_t comNumber) { return "/dev/ttyS" + std::to_string(comNumber - 1); }

std::string PortText(uint32_t comNumber, const std::string& device) {
    std::string text = "COM " + std::to_string(comNumber);
    return device.empty() ? text : text + " (" + device + ")";
}
