// A bitmap: a picture of colour indices in memory, one byte per pixel
// inside, whatever layout SetBitmapBits and GetBitmapBits exchange:
//   Mono      1 bit a pixel, 1 white; rows rounded up to even bytes, the
//             first pixel in the top bit
//   Indexed8  1 byte a pixel (the 256-colour adapters' layout); rows
//             rounded up to even bytes
//   Planar3   the ega16 layout: three bit planes (blue, green, red), each
//             row of a plane rounded up to even bytes, first pixel in the top
//             bit, all rows of plane 0, then plane 1, then plane 2. Pixels
//             hold ega16 indices (0..15); the planes carry bits 0..2, so the
//             bright bit is 0 after SetBitmapBits and not in GetBitmapBits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "pixplat/gdi.h"

namespace pix {

enum class BitmapFormat : uint8_t { Mono, Indexed8, Planar3 };

class Bitmap {
  public:
    // Largest width or height, and pixel count, that a bitmap may have.
    static constexpr int kMaxSide = 32767;
    static constexpr size_t kMaxPixels = size_t(1) << 26;

    // A zero-filled bitmap; nothing when the size is outside the limits.
    static std::optional<Bitmap> make(int width, int height, BitmapFormat format);

    int width() const { return width_; }
    int height() const { return height_; }
    BitmapFormat format() const { return format_; }
    bool mono() const { return format_ == BitmapFormat::Mono; }
    uint8_t index_mask() const;
    uint8_t* row(int y) { return pixels_.data() + size_t(y) * width_; }
    const uint8_t* row(int y) const { return pixels_.data() + size_t(y) * width_; }

    // Bytes of one row of one plane in the exchange layout, and of it all.
    size_t row_bytes() const;
    size_t layout_size() const;
    // Take or give at most count bytes of the layout, from its start;
    // return the bytes taken or given.
    size_t set_bits(const uint8_t* bits, size_t count);
    size_t get_bits(uint8_t* out, size_t count) const;
    BITMAP record() const;

  private:
    Bitmap(int width, int height, BitmapFormat format);

    int width_;
    int height_;
    BitmapFormat format_;
    std::vector<uint8_t> pixels_;
};

} // namespace pix
