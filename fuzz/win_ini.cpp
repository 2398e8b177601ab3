// WIN.INI text through the profile calls, as the programs make them: the
// keys the application, the drivers and the platform read (into buffers
// that fit and into buffers too small), then a write of one key, after
// which that key reads back as written and a key of another section as it
// read before.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pixplat/api.h"
#include "support/workdir.h"

namespace {

struct Key {
    const char* section;
    const char* key;
};

const Key KEYS[] = {
    {"scanr", "sdv"},           {"scanr", "sbaud"}, {"scanr", "sport"}, {"scanr", "baud"},
    {"scanr", "port"},          {"ports", "COM1"},  {"ports", "COM2"},  {"display", "adapter"},
    {"console", "serscan.exe"}, {"SCANR", "SDV"},
};

std::string read_string(const char* section, const char* key, int size) {
    std::string buf(static_cast<size_t>(size), '\x7f');
    const int n = GetProfileString(section, key, "(none)", buf.data(), size);
    if (n < 0 || n >= size || buf[static_cast<size_t>(n)] != '\0')
        std::abort(); // the copy did not stop inside the buffer
    return buf.substr(0, static_cast<size_t>(n));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_streams();
    setenv("PIXORA_WININI", (fuzz::work_dir() + "/WIN.INI").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir in_work_dir;
    if (!fuzz::write_file("WIN.INI", data, size))
        return 0;
    for (const Key& k : KEYS) {
        read_string(k.section, k.key, 1);
        read_string(k.section, k.key, 8);
        read_string(k.section, k.key, 260);
        GetProfileInt(k.section, k.key, -1);
    }
    const std::string adapter = read_string("display", "adapter", 260);
    if (WriteProfileString("scanr", "sdv", "scanr.sdv")) {
        if (read_string("scanr", "sdv", 260) != "scanr.sdv" ||
            read_string("display", "adapter", 260) != adapter)
            std::abort(); // the write lost or changed what it should keep
    }
    return 0;
}
