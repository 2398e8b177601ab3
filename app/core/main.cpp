/*
 * pixora: the application as a program of the host. The platform is told
 * about the program's module (its strings and resources) before WINMAIN
 * runs; the arguments are the command line.
 *
 * Besides that command line the program knows --help and --version. It
 * runs where a user sees it, or headless with a scenario script that
 * drives it: headless with nothing to drive it, it would wait for ever, so
 * it says what to do instead and ends.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/pixapp.h"
#include "core/winmain.h"
#include "pixplat/display.h"

namespace {

const char USAGE[] =
    "usage: pixora [--help] [--version]\n"
    "Scans with a Sharp JX-100 colour scanner, shows the image with its own palette\n"
    "and saves it as PXF, TIFF, EPS, PCX or TARGA.\n"
    "  --help     print this text\n"
    "  --version  print the version\n"
    "With a display (DISPLAY or WAYLAND_DISPLAY) it opens a window; without one it\n"
    "runs a scenario: PIXORA_DISPLAY=headless PIXORA_SCRIPT=FILE pixora.\n"
    "The scanner is on COM1 (PIXORA_COM1=/dev/ttyUSB0, or WIN.INI [ports] COM1=);\n"
    "jx100-emu is a scanner on a pseudo-terminal. See pixora(1).\n";

const char NOTHING_TO_SHOW[] =
    "pixora: no display to show the window on: set DISPLAY, or run a scenario with "
    "PIXORA_DISPLAY=headless PIXORA_SCRIPT=FILE\n";

bool is(const char* arg, const char* a, const char* b) {
    return std::strcmp(arg, a) == 0 || std::strcmp(arg, b) == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (is(argv[i], "--help", "-h")) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (is(argv[i], "--version", "-V")) {
            std::puts("pixora " PIXORA_VERSION);
            return 0;
        }
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "pixora: unknown option '%s'\n%s", argv[i], USAGE);
            return 2;
        }
        if (!command_line.empty())
            command_line += ' ';
        command_line += argv[i];
    }

    const HINSTANCE instance = PixRegisterExecutable(pixapp_module_info());
    if (instance == 0) {
        std::fprintf(stderr, "pixora: the platform cannot start the program\n");
        return 1;
    }
    const char* script = std::getenv("PIXORA_SCRIPT");
    if ((script == nullptr || *script == '\0') && PixScreenHeadless()) {
        std::fputs(NOTHING_TO_SHOW, stderr);
        return 1;
    }
    /* No earlier instance: each run of the program has a platform of its
     * own. The main window keeps the maximised state it is made in. */
    return WINMAIN(instance, 0, command_line.data(), SW_SHOW);
}
