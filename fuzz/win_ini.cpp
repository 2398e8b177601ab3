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

// The keys the programs read: numbers, file names, device paths.
struct Key {
    const char* section;
    const char* key;
    bool number;
};

const Key KEYS[] = {
    {"scanr", "sdv", false},  {"SCANR", "SBAUD", true},          {"scanr", "port", true},
    {"ports", "COM1", false}, {"console", "serscan.exe", false},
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
    /* Every call reads the file again: one call a key, two into buffers
     * too small, and the adapter's value kept for after the write. */
    for (const Key& k : KEYS) {
        if (k.number)
            GetProfileInt(k.section, k.key, -1);
        else
            read_string(k.section, k.key, 260);
    }
    read_string("scanr", "sdv", 1);
    read_string("ports", "COM1", 8);
    const std::string adapter = read_string("display", "adapter", 260);
    if (WriteProfileString("scanr", "sdv", "scanr.sdv")) {
        if (read_string("scanr", "sdv", 260) != "scanr.sdv" ||
            read_string("display", "adapter", 260) != adapter)
            std::abort(); // the write lost or changed what it should keep
    }
    return 0;
}
