// Helpers of the display and GDI tests: choosing the emulated adapter
// before the platform first uses it, screen and memory contexts that clean
// up after themselves, reading indices back and reading a PNG.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixplat/display.h"
#include "pixplat/gdi.h"
#include "pixplat/testing.h"

// Must run before the first call of the platform's display (each test case
// runs in a process of its own).
inline void use_display(const char* adapter, const char* screen = "640x480") {
    setenv("PIXORA_ADAPTER", adapter, 1);
    setenv("PIXORA_SCREEN", screen, 1);
    setenv("PIXORA_DISPLAY", "headless", 1);
}

class ScreenDC {
  public:
    // The whole screen of a 640x480 display unless told otherwise.
    explicit ScreenDC(int ox = 0, int oy = 0, int left = 0, int top = 0, int right = 4096,
                      int bottom = 4096)
        : dc_(PixTest_CreateScreenDC(ox, oy, left, top, right, bottom)) {}
    ~ScreenDC() { PixTest_DestroyScreenDC(dc_); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    operator HDC() const { return dc_; }

  private:
    HDC dc_;
};

// A memory context holding a bitmap it owns.
class BitmapDC {
  public:
    explicit BitmapDC(HBITMAP bitmap) : dc_(CreateCompatibleDC(0)), bitmap_(bitmap) {
        old_ = SelectObject(dc_, bitmap_);
    }
    ~BitmapDC() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;
    operator HDC() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }

  private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// An 8-bit bitmap of the given indices (width * height, row by row).
inline HBITMAP indexed_bitmap(int width, int height, const std::vector<uint8_t>& indices) {
    int row = (width + 1) & ~1;
    std::vector<uint8_t> bits(size_t(row) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[size_t(y) * row + x] = indices[size_t(y) * width + x];
    return CreateBitmap(width, height, 1, 8, bits.data());
}

// The indices of a rectangle of a context, copied into an 8-bit bitmap.
inline std::vector<uint8_t> read_indices(HDC src, int x, int y, int width, int height) {
    BitmapDC copy(CreateBitmap(width, height, 1, 8, nullptr));
    EXPECT_TRUE(BitBlt(copy, 0, 0, width, height, src, x, y, SRCCOPY));
    int row = (width + 1) & ~1;
    std::vector<uint8_t> bits(size_t(row) * height);
    GetBitmapBits(copy.bitmap(), static_cast<LONG>(bits.size()), bits.data());
    std::vector<uint8_t> out(size_t(width) * height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            out[size_t(j) * width + i] = bits[size_t(j) * row + i];
    return out;
}

struct PngPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

// Reads a PNG with libpng; width 0 when it cannot.
inline PngPicture read_png(const std::string& path) {
    PngPicture pic;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return pic;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return pic;
    pic.width = static_cast<int>(image.width);
    pic.height = static_cast<int>(image.height);
    pic.rgb = std::move(rgb);
    return pic;
}
