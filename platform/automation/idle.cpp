#include "automation/idle.h"

namespace pix {

namespace {

IdleHook& hook() {
    static IdleHook h;
    return h;
}

bool running = false;

} // namespace

void set_idle_hook(IdleHook h) {
    hook() = std::move(h);
}

bool has_idle_hook() {
    return static_cast<bool>(hook());
}

void run_idle_hook() {
    if (running || !hook())
        return;
    struct Running {
        Running() { running = true; }
        ~Running() { running = false; }
    } guard;
    // A copy: the hook may replace itself.
    IdleHook h = hook();
    h();
}

} // namespace pix
