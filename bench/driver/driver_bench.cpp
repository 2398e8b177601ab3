// A colour scan through the standard driver against jx100-emu paced at a
// multiple of the real line rate of 9600 baud: how long the transfer takes
// against the wire time of the bytes that crossed (11 bits a byte: start,
// 8 data and 2 stop bits), and how much CPU time the driver's process used
// for it.
//   driver_bench [--pace P] [--height H] [--dpi D]
// P: the emulator's pace (1 is 9600 baud, 6 is 57600 baud); H: the height
// of the area in 1/50 inch from the top of the bed (320 is the whole bed);
// D: 50, 100 or 200 dots per inch. The area is the bed's full width.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "emulator.h"
#include "pixora/scanrec.h"
#include "pixora/sdvproc.h"
#include "pixplat/api.h"

namespace {

struct Args {
    double pace = 1.0;
    int height = 320;
    int dpi = 100;
};

bool parse_args(int argc, char** argv, Args* a) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        const char* v = argv[i + 1];
        if (opt == "--pace")
            a->pace = std::atof(v);
        else if (opt == "--height")
            a->height = std::atoi(v);
        else if (opt == "--dpi")
            a->dpi = std::atoi(v);
        else
            return false;
    }
    if (argc % 2 == 0)
        return false;
    return a->pace > 0 && a->height >= 2 && a->height <= 320 &&
           (a->dpi == 50 || a->dpi == 100 || a->dpi == 200);
}

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

template <typename F> F proc(HINSTANCE lib, const char* name) {
    return reinterpret_cast<F>(GetProcAddress(lib, name));
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse_args(argc, argv, &args)) {
        std::fprintf(stderr, "usage: driver_bench [--pace P] [--height H] [--dpi 50|100|200]\n");
        return 2;
    }
    setenv("PIXORA_DISPLAY", "headless", 0);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("driver-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    setenv("PIXORA_WININI", (dir / "WIN.INI").c_str(), 1);

    char pace[32];
    std::snprintf(pace, sizeof pace, "%g", args.pace);
    Jx100Emu emu({"--pace", pace});
    if (!emu.ok()) {
        std::fprintf(stderr, "jx100-emu did not start: %s\n", emu.error().c_str());
        return 1;
    }
    setenv("PIXORA_COM1", emu.pty().c_str(), 1);

    const HINSTANCE lib = LoadLibrary("scanr.sdv");
    if (lib < 32) {
        std::fprintf(stderr, "scanr.sdv not found\n");
        return 1;
    }
    const auto open = proc<SDV_OpenScannerProc>(lib, "SDV_OpenScanner");
    const auto init = proc<SDV_InitScannerProc>(lib, "SDV_InitScanner");
    const auto scan = proc<SDV_ScanToFileProc>(lib, "SDV_ScanToFile");
    const auto fail = proc<FailScanProc>(lib, "FailScan");
    const HGLOBAL state = GlobalAlloc(GHND, SCAN_STATE_SIZE);
    if (open == nullptr || init == nullptr || scan == nullptr || fail == nullptr ||
        open(0, state, lib, 0) <= 0) {
        std::fprintf(stderr, "the driver did not open\n");
        return 1;
    }

    const int16_t width = 200;
    const auto height = static_cast<int16_t>(args.height);
    if (init(0, 0, 0, width, height, 0, SCAN_MODE_COLOR, 0, 0, args.dpi, args.dpi, 0, 0) != 0)
        return 1;
    const double cpu0 = cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    const int16_t result = scan("image.pxf");
    const auto t1 = std::chrono::steady_clock::now();
    const double cpu = cpu_seconds() - cpu0;
    fail(0, nullptr);
    if (result <= 0) {
        std::fprintf(stderr, "the scan failed (%d)\n", result);
        return 1;
    }

    // The bytes of the scan as the protocol has them: every command byte
    // and its ACK, the identification and the size reply, one ACK of ours
    // for each line and the line replies, the closing CAN and its ACK.
    char frame[64];
    std::snprintf(frame, sizeof frame, "A0%d,%d,%d,%d;", 0, width / 2, 0, height / 2);
    const unsigned command_bytes = 1 + static_cast<unsigned>(std::strlen(frame)) + 2 + 2 + 2;
    const unsigned w = static_cast<unsigned>(width) * args.dpi / 50;
    const unsigned h = static_cast<unsigned>(height) * args.dpi / 50;
    const unsigned lines = 3 * h;
    const double to_scanner = command_bytes + 1 + lines + 1;
    const double from_scanner = command_bytes + 16 + 4 + lines * (w + 5.0) + 1;
    const double rate = 9600.0 * args.pace;
    const double wire = (to_scanner + from_scanner) * 11.0 / rate;
    const double wall = std::chrono::duration<double>(t1 - t0).count();

    std::printf("colour scan, %d dpi, %u x %u pixels, emulator paced at %.0f baud\n", args.dpi, w,
                h, rate);
    std::printf("bytes to the scanner %.0f, from the scanner %.0f\n", to_scanner, from_scanner);
    std::printf("wire time %.3f s, transfer time %.3f s: %+.2f%%\n", wire, wall,
                (wall / wire - 1.0) * 100.0);
    std::printf("driver CPU time %.3f s: %.2f%% of the transfer time\n", cpu, cpu / wall * 100.0);

    std::filesystem::current_path("/");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
