// COM port names and the host devices behind them.
#pragma once

#include <optional>
#include <string>

namespace pix {

constexpr int kComPorts = 2; // COM1 and COM2

// The port of "COM1" or "COM2" (any case, a trailing ':' allowed): 0 or 1,
// or -1 for any other name.
int com_port_of_name(const char* name);

// The host device of a port: PIXORA_COMn, else WIN.INI [ports] COMn, else
// /dev/ttySn-1. Nothing for a mapping too long for a path.
std::optional<std::string> com_device(int port);
// Whether the port has a mapping of its own (PIXORA_COMn or WIN.INI).
bool com_is_mapped(int port);

} // namespace pix
