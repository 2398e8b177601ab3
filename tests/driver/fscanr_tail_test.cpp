// The command tail of the fast driver as it is built for SERSCAN: a count
// byte, then 13 numbers each after one blank; the buffer takes the longest
// tail that 16-bit values give.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "pixplat/api.h"

namespace {

using ProbeCommandTailProc = const char* (*)(const int16_t*);

TEST(FscanrCommandTail, CountByteAndNumbers) {
    struct Case {
        const char* what;
        int16_t values[13];
        const char* text;
    };
    const Case cases[] = {
        {"gray at 100 dpi, COM1, 57600 baud",
         {20, 200, 40, 300, 1, 1, 1, 256, 0, 1, 0, 1, 128},
         " 20 200 40 300 1 1 1 256 0 1 0 1 128"},
        {"no port configured, threshold 255",
         {200, 200, 320, 320, 3, 2, 1, 256, 1, 1, 256, 0, 255},
         " 200 200 320 320 3 2 1 256 1 1 256 0 255"},
        {"the longest numbers",
         {-32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768,
          -32768, -32768},
         " -32768 -32768 -32768 -32768 -32768 -32768 -32768 -32768 -32768 -32768 -32768 -32768 "
         "-32768"},
    };
    const HINSTANCE lib = LoadLibrary("fsprobe.sdv");
    ASSERT_GE(lib, 32);
    const auto tail =
        reinterpret_cast<ProbeCommandTailProc>(GetProcAddress(lib, "ProbeCommandTail"));
    ASSERT_NE(tail, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* got = tail(c.values);
        EXPECT_EQ(static_cast<unsigned char>(got[0]), std::strlen(c.text));
        EXPECT_EQ(std::string(got + 1), c.text);
    }
    EXPECT_EQ(static_cast<unsigned char>(tail(cases[0].values)[0]), 36u);
    FreeLibrary(lib);
}

} // namespace
