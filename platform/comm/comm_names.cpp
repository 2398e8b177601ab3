#include "comm/comm_names.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <strings.h>
#include <sys/ioctl.h>

#include "comm/unique_fd.h"
#include "kernel/env.h"
#include "pixplat/comm.h"
#include "pixplat/kernel.h"

namespace pix {

namespace {

struct PortNames {
    const char* name;     // "COM1"
    const char* env;      // its environment variable
    const char* fallback; // its device when nothing maps it
};

constexpr std::array<PortNames, kComPorts> kPorts{{
    {"COM1", "PIXORA_COM1", "/dev/ttyS0"},
    {"COM2", "PIXORA_COM2", "/dev/ttyS1"},
}};

bool valid_port(int port) {
    return port >= 0 && port < kComPorts;
}

// The mapping of a port, empty when there is none; nothing when it is too
// long for a path.
std::optional<std::string> mapping(int port) {
    const PortNames& p = kPorts[static_cast<size_t>(port)];
    if (auto env = env_string(p.env)) {
        if (env->size() >= PIX_PATH_MAX)
            return std::nullopt;
        return env;
    }
    // One byte more than a path may take shows a value that was cut short.
    std::array<char, PIX_PATH_MAX + 1> buf{};
    const int len = GetProfileString("ports", p.name, "", buf.data(), static_cast<int>(buf.size()));
    if (len < 0)
        return std::string();
    if (static_cast<size_t>(len) >= PIX_PATH_MAX)
        return std::nullopt;
    return std::string(buf.data(), static_cast<size_t>(len));
}

// Whether the device node answers as a UART of a known type. Opening a
// node without hardware behind it succeeds, so the type tells.
bool answers_as_uart(const char* path) {
    UniqueFd fd(::open(path, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return false;
    serial_struct info{};
    if (ioctl(fd.get(), TIOCGSERIAL, &info) != 0)
        return false;
    return info.type != PORT_UNKNOWN;
}

} // namespace

int com_port_of_name(const char* name) {
    if (name == nullptr)
        return -1;
    if (strncasecmp(name, "COM", 3) != 0)
        return -1;
    const char digit = name[3];
    if (digit < '1' || digit > '0' + kComPorts)
        return -1;
    const char* rest = name + 4;
    if (*rest == ':')
        ++rest;
    if (*rest != '\0')
        return -1;
    return digit - '1';
}

std::optional<std::string> com_device(int port) {
    if (!valid_port(port))
        return std::nullopt;
    auto mapped = mapping(port);
    if (!mapped)
        return std::nullopt;
    if (mapped->empty())
        return std::string(kPorts[static_cast<size_t>(port)].fallback);
    return mapped;
}

bool com_is_mapped(int port) {
    if (!valid_port(port))
        return false;
    auto mapped = mapping(port);
    // A mapping too long to be used still says the user meant the port.
    return !mapped || !mapped->empty();
}

} // namespace pix

PIXAPI int PixCommDevice(int port, LPSTR buf, UINT size) {
    if (buf != nullptr && size > 0)
        buf[0] = '\0';
    auto device = pix::com_device(port);
    if (!device || buf == nullptr || device->size() >= size)
        return -1;
    std::memcpy(buf, device->c_str(), device->size() + 1);
    return static_cast<int>(device->size());
}

PIXAPI BOOL PixCommPortExists(int port) {
    if (port < 0 || port >= pix::kComPorts)
        return FALSE;
    if (pix::com_is_mapped(port))
        return TRUE;
    auto device = pix::com_device(port);
    return device && pix::answers_as_uart(device->c_str()) ? TRUE : FALSE;
}
