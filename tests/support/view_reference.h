// What the view window shows, read from the emulated display and computed
// here independently of the application: the framebuffer's indices and the
// DAC, and on the 16-colour display each colour pixel reduced to one of 8
// colours by the ordered dither, or by one bit a component.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "pixplat/api.h"
#include "pixplat/testing.h"

namespace view_reference {

// The 8 x 8 threshold matrix; the threshold of column x and line y is
// kBayer[x % 8][y % 8].
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
};

// 8-colour index of a 6-bit colour at column x of a strip line: bit 2
// red, bit 1 green, bit 0 blue.
inline uint8_t Bayer8(const uint8_t* rgb6, int x, int line) {
    const int t = kBayer[x % 8][line % 8];
    return static_cast<uint8_t>((rgb6[0] > t) << 2 | (rgb6[1] > t) << 1 | (rgb6[2] > t));
}

// The top bit of each 8-bit component (6-bit value times 4).
inline uint8_t Uniform8(const uint8_t* rgb6) {
    return static_cast<uint8_t>((rgb6[0] * 4 >= 128) << 2 | (rgb6[1] * 4 >= 128) << 1 |
                                (rgb6[2] * 4 >= 128));
}

using Bytes = std::vector<uint8_t>;

// Framebuffer indices of a screen rectangle, row by row.
inline Bytes ScreenIndices(const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    Bytes out(size_t(w) * h);
    if (w <= 0 || h <= 0)
        return out;
    HDC screen = PixTest_CreateScreenDC(0, 0, 0, 0, 4096, 4096);
    HDC mem = CreateCompatibleDC(0);
    HBITMAP bm = CreateBitmap(w, h, 1, 8, nullptr);
    HGDIOBJ old = SelectObject(mem, bm);
    EXPECT_TRUE(BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY));
    const int row = (w + 1) & ~1;
    Bytes bits(size_t(row) * h);
    GetBitmapBits(bm, static_cast<LONG>(bits.size()), bits.data());
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[size_t(y) * w], &bits[size_t(y) * row], size_t(w));
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    PixTest_DestroyScreenDC(screen);
    return out;
}

// The 256 DAC entries read through the ports.
inline Bytes Dac() {
    Bytes d(768);
    outp(0x3C7, 0);
    for (auto& v : d)
        v = inp(0x3C9);
    return d;
}

} // namespace view_reference
