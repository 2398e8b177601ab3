// Choosing the backend.
#include "display/backend.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/adapter.h"
#include "display/headless_backend.h"
#include "display/sdl_backend.h"
#include "kernel/env.h"
#include "pixplat/display.h"

namespace pix {

std::unique_ptr<Backend> make_backend() {
    auto choice = env_string("PIXORA_DISPLAY");
    // A value that is neither name is dropped here, so the choice below is made as if the variable
    // were unset.
    if (choice && *choice != "headless" && *choice != "sdl") {
        std::fprintf(stderr, "pixora: PIXORA_DISPLAY \"%s\" is not headless or sdl; ignored\n",
                     choice->c_str());
        choice.reset();
    }
    // An explicit choice wins over the display variables; even an explicit sdl falls back to
    // headless when the window cannot be opened.
    bool want_sdl =
        choice ? *choice == "sdl" : env_string("DISPLAY") || env_string("WAYLAND_DISPLAY");
    if (want_sdl) {
        std::string error;
        if (auto sdl = SdlBackend::open(adapter(), error))
            return sdl;
        std::fprintf(stderr, "pixora: cannot open the SDL window (%s); running headless\n",
                     error.c_str());
    }
    return std::make_unique<HeadlessBackend>();
}

namespace {

std::atomic<Backend*> started{nullptr};

// Forgets the backend before it goes at the process's end.
struct BackendHolder {
    std::unique_ptr<Backend> backend;
    // The destructor body runs before the member is destroyed, so started_backend() gives null
    // before the object is deleted.
    ~BackendHolder() { started = nullptr; }
};

} // namespace

Backend& backend() {
    // The adapter is made first, so that it outlives the backend's thread.
    adapter();
    // A local static is initialised once, even when several threads arrive together; the others
    // wait until it is complete.
    static BackendHolder holder{[] {
        auto made = make_backend();
        started = made.get();
        return made;
    }()};
    return *holder.backend;
}

Backend* started_backend() {
    return started.load();
}

} // namespace pix

BOOL PixScreenHeadless(void) {
    // Asking makes the backend if there is none yet, unlike started_backend().
    return std::strcmp(pix::backend().name(), "headless") == 0 ? TRUE : FALSE;
}
