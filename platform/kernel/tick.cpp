// GetCurrentTime and GetTickCount: milliseconds since the platform started,
// from the monotonic clock, as a 32-bit count that wraps.
// PIXORA_TIME_SCALE=N (a whole number from 1 to 1,000,000, read once)
// makes the count run N times faster, so that long time-outs pass quickly
// in tests.
#include <chrono>
#include <cstdint>

#include "kernel/env.h"
#include "pixplat/kernel.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kMaxScale = 1'000'000;

Clock::time_point platform_start() {
    static const Clock::time_point start = Clock::now();
    return start;
}

// The count starts when the platform is loaded, whoever asks first.
[[maybe_unused]] const Clock::time_point started_at_load = platform_start();

uint64_t time_scale() {
    static const uint64_t scale = [] {
        auto n = pix::env_number("PIXORA_TIME_SCALE");
        return (n && *n >= 1 && *n <= kMaxScale) ? *n : 1;
    }();
    return scale;
}

DWORD ticks() {
    const uint64_t us = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - platform_start())
            .count());
    // Whole milliseconds and the rest kept apart, so the product stays in
    // range; the count wraps as a DWORD does.
    const uint64_t scale = time_scale();
    return static_cast<DWORD>((us / 1000) * scale + (us % 1000) * scale / 1000);
}

} // namespace

DWORD GetCurrentTime(void) {
    return ticks();
}

DWORD GetTickCount(void) {
    return ticks();
}
