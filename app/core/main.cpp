/*
 * pixora: the application as a program of the host. The platform is told
 * about the program's module (its strings and resources) before WINMAIN
 * runs; the arguments are the command line.
 */
#include <cstdio>
#include <string>

#include "core/pixapp.h"
#include "core/winmain.h"

int main(int argc, char** argv) {
    const HINSTANCE instance = PixRegisterExecutable(pixapp_module_info());
    if (instance == 0) {
        std::fprintf(stderr, "pixora: the platform cannot start the program\n");
        return 1;
    }
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        command_line += argv[i];
    }
    /* No earlier instance: each run of the program has a platform of its
     * own. The main window keeps the maximised state it is made in. */
    return WINMAIN(instance, 0, command_line.data(), SW_SHOW);
}
