// Where the emulated screen is shown: in memory only (headless) or in an
// SDL2 window scaled by a whole factor. PIXORA_DISPLAY=headless|sdl; the
// default is sdl when a display is available, else headless.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/input_event.h"

namespace pix {

class Adapter;

class Backend {
  public:
    virtual ~Backend() = default;
    // Shows the framebuffer through the DAC (and the cursor, where the
    // backend draws one). Never blocks on the host: a backend with a window
    // of its own presents from its own thread, at a modest rate and at once
    // after this call.
    virtual void present(const Adapter& adapter) = 0;
    // Appends what the host delivered since the last call; never blocks.
    virtual void poll(std::vector<InputEvent>& out) = 0;
    // Waits at most timeout_ms for host input (headless: sleeps).
    virtual void wait(int timeout_ms) = 0;
    // "headless" or "sdl".
    virtual const char* name() const = 0;
};

std::unique_ptr<Backend> make_backend();

// The process's backend, made by make_backend on first use and kept until
// the process ends. The window manager presents and polls through it.
Backend& backend();
// The backend when it has been made, else null (asking does not make it).
Backend* started_backend();

} // namespace pix
