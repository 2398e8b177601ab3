/*
 * Sets up and tears down the application state a command runs in, and keeps message boxes and
 * progress texts from running together on stderr. A successful start is paired with one end call
 * after the work.
 */
#include "session.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/pixapp.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "pixplat/api.h"

namespace {

/* Procedure id of ScanState, as the main window allocates it. */
constexpr uint16_t PID_SCAN_STATE = 0xA01;

// True while the terminal cursor stands at the end of a progress text with no newline after it.
bool progress_pending = false;

void print_message_box(LPCSTR caption, LPCSTR text) {
    end_progress_line();
    const std::string c = caption;
    // For "  Save As " a is 2 and b is 8, giving "Save As"; an all-blank caption gives npos and
    // prints as empty.
    const size_t a = c.find_first_not_of(' ');
    const size_t b = c.find_last_not_of(' ');
    std::fprintf(stderr, "%s: %s\n", a == std::string::npos ? "" : c.substr(a, b - a + 1).c_str(),
                 text);
}

} // namespace

bool start_app_session(const char* command) {
    /* A tool has no screen and nobody to answer a box: boxes take their
     * default button. */
    setenv("PIXORA_DISPLAY", "headless", 1);
    PixSetMessageBoxSink(&print_message_box);
    hInst = PixRegisterExecutable(pixapp_module_info());
    if (hInst != 0 && create_list() != nullptr) {
        hScanState = AllocResMem(PID_SCAN_STATE, GHND, SCAN_STATE_SIZE);
        if (hScanState != 0)
            return true;
        // The list exists but ScanState does not, so the list is released before failing.
        Implode();
    }
    std::fprintf(stderr, "pxftool %s: cannot set up the application's memory\n", command);
    return false;
}

void end_app_session(void) {
    end_progress_line();
    Implode();
    hScanState = 0;
    PixSetMessageBoxSink(nullptr);
}

void show_progress_line(const char* text, int /*caption*/) {
    if (isatty(STDERR_FILENO) != 0) {
        // The carriage return goes back to the line's start, and the escape sequence erases what a
        // longer earlier text left behind.
        std::fprintf(stderr, "\r%s\x1b[K", text);
        progress_pending = true;
    } else {
        std::fprintf(stderr, "%s\n", text);
    }
}

void end_progress_line(void) {
    if (progress_pending)
        std::fputc('\n', stderr);
    progress_pending = false;
}
