// What the fast driver (fscanr.sdv) reads of the machine it runs on: the
// speed and port of WIN.INI's [scanr] section and, without a port there,
// the serial ports the BIOS reports (mapped in WIN.INI's [ports] or by
// PIXORA_COM1 and PIXORA_COM2). The scanner's data reach it only through
// the files SERSCAN leaves, which it opens and hands on unread (their
// readers are the PXF targets').
//
// The driver reads these when it is opened, before it allocates anything.
// It is opened once a run, without ScanState, so that the open then fails
// and frees all it took, as it must: a driver stays loaded (libFuzzer
// cannot follow code that is unloaded) and opening it for good a second
// time would keep the blocks of the first.
//
// Input: a byte (bit 0: COM1 mapped by PIXORA_COM1, bit 1: COM2 by
// PIXORA_COM2), then WIN.INI.
#include <cstdint>
#include <cstdlib>

#include "core/pixapp.h"
#include "pixora/resman.h"
#include "pixora/sdvproc.h"
#include "pixplat/api.h"
#include "pixplat/testing.h"
#include "support/workdir.h"

namespace {

SDV_OpenScannerProc Open = nullptr;
HINSTANCE lib = 0;

// A mapping that is never opened: the driver only asks which ports exist.
void map_port(const char* variable, bool mapped) {
    if (mapped)
        setenv(variable, "/dev/null", 1);
    else
        unsetenv(variable);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_streams();
    setenv("PIXORA_DISPLAY", "headless", 1);
    setenv("PIXORA_WININI", (fuzz::work_dir() + "/WIN.INI").c_str(), 1);
    const fuzz::InWorkDir in_work_dir;
    hInst = PixRegisterExecutable(pixapp_module_info());
    lib = LoadLibrary("fscanr.sdv");
    if (hInst == 0 || lib < 32)
        std::abort();
    Open = reinterpret_cast<SDV_OpenScannerProc>(GetProcAddress(lib, "SDV_OpenScanner"));
    if (Open == nullptr)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const fuzz::InWorkDir in_work_dir;
    if (!fuzz::write_file("WIN.INI", data + 1, size - 1))
        return 0;
    map_port("PIXORA_COM1", (data[0] & 1) != 0);
    map_port("PIXORA_COM2", (data[0] & 2) != 0);
    const unsigned blocks_before = PixTest_GlobalBlockCount();
    if (Open(0, 0, lib, hInst) != -1 || PixTest_GlobalBlockCount() != blocks_before)
        std::abort(); // opened without ScanState, or a block kept after the failed open
    return 0;
}
