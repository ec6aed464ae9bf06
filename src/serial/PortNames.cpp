#include "serial/PortNames.h"

std::string DefaultPortDevice(uint32_t comNumber) { return "/dev/ttyS" + std::to_string(comNumber - 1); }
