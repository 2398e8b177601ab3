/*
 * Implements the wait as a plain sleep; zero or negative timeouts return at once.
 */
#include "display/headless_backend.h"

#include <chrono>
#include <thread>

namespace pix {

void HeadlessBackend::wait(int timeout_ms) {
    if (timeout_ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
}

} // namespace pix
