// The tick count: milliseconds since the platform started, monotonic, and
// PIXORA_TIME_SCALE making it run faster. The scale is read once, so each
// case needs a process of its own (as ctest runs them).
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "pixplat/kernel.h"

namespace {

using namespace std::chrono_literals;

class TickTest : public ::testing::Test {
  protected:
    void TearDown() override { unsetenv("PIXORA_TIME_SCALE"); }
    // Ticks that pass over a sleep of the given time.
    static DWORD TicksOver(std::chrono::milliseconds sleep) {
        DWORD start = GetTickCount();
        std::this_thread::sleep_for(sleep);
        return GetTickCount() - start;
    }
};

TEST_F(TickTest, CountsMillisecondsSinceStart) {
    DWORD first = GetCurrentTime();
    EXPECT_LT(first, 600000u) << "counted from the platform's start, not the clock's epoch";
    DWORD passed = TicksOver(30ms);
    EXPECT_GE(passed, 30u);
    DWORD prev = GetTickCount();
    for (int i = 0; i < 10000; ++i) {
        DWORD now = GetCurrentTime();
        ASSERT_GE(now, prev);
        prev = now;
    }
}

TEST_F(TickTest, ScaleMakesTheCountRunFaster) {
    setenv("PIXORA_TIME_SCALE", "1000", 1);
    EXPECT_GE(TicksOver(20ms), 10000u);
}

class TickBadScale : public TickTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TickBadScale, IsIgnored) {
    setenv("PIXORA_TIME_SCALE", GetParam(), 1);
    // A scale of 1000 or more would give 20 s over this sleep.
    EXPECT_LT(TicksOver(20ms), 10000u);
}

INSTANTIATE_TEST_SUITE_P(Tick, TickBadScale,
                         ::testing::Values("0", "-5", "abc", "1000x", "99999999999999999999"),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace
