// The SANE backend "pixora": the Sharp JX-100 on a serial line, for every
// SANE frontend. The devices are the serial ports pixora.conf names that
// answer as the scanner; a port named in full ("pixora:/dev/ttyUSB0")
// opens whether it is listed or not.
#include <atomic>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <sane/sane.h>

#include "config.h"
#include "debug.h"
#include "options.h"
#include "port.h"
#include "protocol/jx100.h"
#include "scan.h"

#define PIXORA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const SANE_Int kBuild = 1;
// How long a port may take to answer the identify command when devices
// are listed.
const uint32_t kProbeMs = 1000;

static_assert(std::atomic<bool>::is_always_lock_free, "sane_cancel may run in a signal handler");

struct Handle {
    explicit Handle(std::string path, int baud) : device(std::move(path)), options(baud) {}
    std::string device;
    ScanOptions options;
    std::atomic<bool> stop{false};
    Scan scan{&stop};
};

BackendConfig config;
// The devices of the last sane_get_devices: the records and the list of
// pointers handed out stay valid until the next call or sane_exit.
std::vector<std::string> found_names;
std::vector<SANE_Device> found;
std::vector<const SANE_Device*> found_list;
std::vector<std::unique_ptr<Handle>> handles;

Handle* Find(SANE_Handle h) {
    for (const auto& p : handles)
        if (p.get() == h)
            return p.get();
    return nullptr;
}

// Whether the device answers the identify command as the scanner.
bool Answers(const std::string& device) {
    ScannerPort port;
    if (port.open(device.c_str()) != SANE_STATUS_GOOD)
        return false;
    JxLink link;
    JxInitLink(&link, port.number(), ClockMs);
    const JxStep step = JxIdentify(&link, kProbeMs);
    Dbg(2, "%s: %s", device.c_str(), step == JX_OK ? link.rom : "no JX-100");
    return step == JX_OK;
}

void ForgetDevices() {
    found_list.clear();
    found.clear();
    found_names.clear();
}

} // namespace

PIXORA_EXPORT SANE_Status sane_pixora_init(SANE_Int* version_code, SANE_Auth_Callback) {
    DebugInit();
    ClockInit();
    Dbg(4, "sane_init");
    if (version_code != nullptr)
        *version_code = SANE_VERSION_CODE(SANE_CURRENT_MAJOR, 0, kBuild);
    handles.clear();
    ForgetDevices();
    config = ReadConfig();
    if (!PortsInit())
        return SANE_STATUS_NO_MEM;
    return SANE_STATUS_GOOD;
}

PIXORA_EXPORT void sane_pixora_exit(void) {
    Dbg(4, "sane_exit");
    handles.clear();
    ForgetDevices();
    PortsExit();
}

PIXORA_EXPORT SANE_Status sane_pixora_get_devices(const SANE_Device*** list, SANE_Bool) {
    Dbg(4, "sane_get_devices");
    ForgetDevices();
    for (const std::string& device : config.devices)
        if (Answers(device))
            found_names.push_back(device);
    for (const std::string& name : found_names)
        found.push_back(SANE_Device{name.c_str(), "Sharp", "JX-100", "flatbed scanner"});
    for (const SANE_Device& d : found)
        found_list.push_back(&d);
    found_list.push_back(nullptr);
    *list = found_list.data();
    return SANE_STATUS_GOOD;
}

PIXORA_EXPORT SANE_Status sane_pixora_open(SANE_String_Const name, SANE_Handle* h) {
    Dbg(4, "sane_open %s", name != nullptr ? name : "(null)");
    *h = nullptr;
    std::string device = name != nullptr ? name : "";
    // The empty name is the first device of the file.
    if (device.empty()) {
        if (config.devices.empty())
            return SANE_STATUS_INVAL;
        device = config.devices.front();
    }
    struct stat st;
    if (stat(device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) {
        Dbg(1, "%s: no such serial device", device.c_str());
        return SANE_STATUS_INVAL;
    }
    try {
        handles.push_back(std::make_unique<Handle>(device, config.baud));
    } catch (const std::bad_alloc&) {
        return SANE_STATUS_NO_MEM;
    }
    *h = handles.back().get();
    return SANE_STATUS_GOOD;
}

PIXORA_EXPORT void sane_pixora_close(SANE_Handle h) {
    Dbg(4, "sane_close");
    for (auto it = handles.begin(); it != handles.end(); ++it)
        if (it->get() == h) {
            handles.erase(it);
            return;
        }
}

PIXORA_EXPORT const SANE_Option_Descriptor* sane_pixora_get_option_descriptor(SANE_Handle h,
                                                                              SANE_Int option) {
    Handle* s = Find(h);
    return s != nullptr ? s->options.descriptor(option) : nullptr;
}

PIXORA_EXPORT SANE_Status sane_pixora_control_option(SANE_Handle h, SANE_Int option,
                                                     SANE_Action action, void* value,
                                                     SANE_Int* info) {
    Handle* s = Find(h);
    if (s == nullptr)
        return SANE_STATUS_INVAL;
    // The options of a running scan stay as they were.
    if (s->scan.running() && action != SANE_ACTION_GET_VALUE)
        return SANE_STATUS_DEVICE_BUSY;
    return s->options.control(option, action, value, info);
}

PIXORA_EXPORT SANE_Status sane_pixora_get_parameters(SANE_Handle h, SANE_Parameters* params) {
    Handle* s = Find(h);
    if (s == nullptr || params == nullptr)
        return SANE_STATUS_INVAL;
    *params = ParametersOf(s->scan.running() ? s->scan.frame() : s->options.settings().frame);
    return SANE_STATUS_GOOD;
}

PIXORA_EXPORT SANE_Status sane_pixora_start(SANE_Handle h) {
    Dbg(4, "sane_start");
    Handle* s = Find(h);
    if (s == nullptr)
        return SANE_STATUS_INVAL;
    // A scan cancelled in a signal handler ends here at the latest.
    s->scan.end(false);
    s->stop = false;
    return s->scan.start(s->device.c_str(), s->options.settings());
}

PIXORA_EXPORT SANE_Status sane_pixora_read(SANE_Handle h, SANE_Byte* buf, SANE_Int max,
                                           SANE_Int* len) {
    Handle* s = Find(h);
    if (len != nullptr)
        *len = 0;
    if (s == nullptr || buf == nullptr || len == nullptr || max < 0)
        return SANE_STATUS_INVAL;
    return s->scan.read(buf, max, len);
}

// Only raises the stop: a frontend may call this in a signal handler. The
// reading side sees it at the next look at the port, tells the scanner
// and lets the port go.
PIXORA_EXPORT void sane_pixora_cancel(SANE_Handle h) {
    static_cast<Handle*>(h)->stop.store(true);
}

PIXORA_EXPORT SANE_Status sane_pixora_set_io_mode(SANE_Handle h, SANE_Bool non_blocking) {
    if (Find(h) == nullptr)
        return SANE_STATUS_INVAL;
    return non_blocking ? SANE_STATUS_UNSUPPORTED : SANE_STATUS_GOOD;
}

PIXORA_EXPORT SANE_Status sane_pixora_get_select_fd(SANE_Handle, SANE_Int*) {
    return SANE_STATUS_UNSUPPORTED;
}
