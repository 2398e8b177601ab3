// The backend with a real window: SDL2, the picture scaled by a whole
// factor (the largest that fits the host's display, or PIXORA_SCALE).
//
// A presenter thread of its own owns everything of SDL: the window, the
// host's events and the presentation, about 30 frames a second from a
// Frame copied under the adapter's lock, and at once after present(). So
// the window is redrawn and answers the host while the application's
// thread is busy in a long call, and the application never waits for the
// host. Host input goes into a queue that poll() drains.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "display/backend.h"
#include "display/host_input_queue.h"

namespace pix {

class SdlBackend final : public Backend {
  public:
    // Starts the presenter and waits until its window is open. Returns
    // null, with the reason in error, when SDL or the window fails.
    static std::unique_ptr<SdlBackend> open(Adapter& adapter, std::string& error);
    ~SdlBackend() override;

    void present(const Adapter& adapter) override;
    void poll(std::vector<InputEvent>& out) override { queue_.drain(out); }
    void wait(int timeout_ms) override { queue_.wait(timeout_ms); }
    const char* name() const override { return "sdl"; }

    // Only open() makes one.
    class Key {
        friend class SdlBackend;
        Key() = default;
    };
    SdlBackend(Key, Adapter& adapter) : adapter_(adapter) {}

  private:
    class Presenter;

    Adapter& adapter_;
    HostInputQueue queue_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> present_requested_{false};
    std::atomic<uint32_t> wake_event_{0};
    std::thread thread_;
};

// The virtual key of an SDL key code, 0 for keys the system does not use.
int vk_from_sdl_key(int sdl_keycode);

} // namespace pix
