#pragma once
// The tty devices of this machine that a board's serial cable may be on:
// USB adapters (ttyUSB*, ttyACM*) and those built-in ports (ttyS*) whose
// driver reports a UART behind them; most ttyS nodes exist without one.

#include <functional>
#include <string>
#include <vector>

// Whether the built-in port at `path` has a UART.
using UartCheck = std::function<bool(const std::string& path)>;

// Asks the serial driver for the port's UART type.
bool HasUart(const std::string& path);

// The devices found in `deviceDir`: USB adapters first, then built-in
// ports, each kind in number order ("ttyS2" before "ttyS10"). An adapter is
// named by its link in serial/by-id when it has one: ttyUSB numbers follow
// the order of plugging in, the link stays with the adapter.
std::vector<std::string> FindTtyDevices(const std::string& deviceDir = "/dev", const UartCheck& hasUart = HasUart);
