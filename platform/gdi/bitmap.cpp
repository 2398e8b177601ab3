/*
 * Converts between pixels held one byte each and the packed rows that callers exchange. Both
 * directions walk a byte offset through that layout, splitting it into plane, row and column with
 * the sizes from row_bytes(), so the two must agree on padding and plane order. Transfers are
 * clipped to layout_size() and may stop anywhere, even inside a row.
 */
#include "gdi/bitmap.h"

#include <algorithm>

namespace pix {

namespace {

size_t even(size_t bytes) {
    return (bytes + 1) & ~size_t(1);
}

} // namespace

Bitmap::Bitmap(int width, int height, BitmapFormat format)
    : width_(width), height_(height), format_(format), pixels_(size_t(width) * height, 0) {}

// The side limit alone is not enough: 32767 by 32767 is about 2^30 pixels, above the 2^26 allowed,
// so the product is tested too.
std::optional<Bitmap> Bitmap::make(int width, int height, BitmapFormat format) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        size_t(width) * size_t(height) > kMaxPixels)
        return std::nullopt;
    return Bitmap(width, height, format);
}

uint8_t Bitmap::index_mask() const {
    switch (format_) {
    case BitmapFormat::Mono:
        return 0x01;
    case BitmapFormat::Planar3:
        return 0x0F;
    case BitmapFormat::Indexed8:
    default:
        return 0xFF;
    }
}

size_t Bitmap::row_bytes() const {
    if (format_ == BitmapFormat::Indexed8)
        return even(size_t(width_));
    // A width of 17 needs 3 bytes of bits, which pad to 4.
    return even((size_t(width_) + 7) / 8);
}

size_t Bitmap::layout_size() const {
    size_t planes = format_ == BitmapFormat::Planar3 ? 3 : 1;
    return planes * row_bytes() * size_t(height_);
}

size_t Bitmap::set_bits(const uint8_t* bits, size_t count) {
    if (bits == nullptr)
        return 0;
    // This bound keeps plane and y below in range.
    count = std::min(count, layout_size());
    const size_t rb = row_bytes();
    const size_t plane_size = rb * size_t(height_);
    // A row (or the part of it that count reaches) at a time.
    for (size_t k = 0; k < count;) {
        // For a 10 by 2 Planar3 bitmap rb is 2 and plane_size 4, so offset 7 is plane 1, row 1,
        // byte 1.
        const size_t plane = k / plane_size;
        const size_t y = k % plane_size / rb;
        const size_t first = k % rb;
        const size_t n = std::min(rb - first, count - k);
        uint8_t* line = row(static_cast<int>(y));
        if (format_ == BitmapFormat::Indexed8) {
            // Padding bytes are skipped but still count as taken; at width 5 a row has 6 bytes and
            // the last is dropped.
            if (first < size_t(width_))
                std::copy_n(bits + k, std::min(n, size_t(width_) - first), line + first);
            k += n;
            continue;
        }
        for (size_t col = first; col < first + n; ++col, ++k) {
            for (int bit = 0; bit < 8; ++bit) {
                size_t x = col * 8 + size_t(bit);
                if (x >= size_t(width_))
                    break;
                uint8_t value = (bits[k] >> (7 - bit)) & 1;
                // Planar3 replaces one bit and keeps the other planes' bits, so a partial transfer
                // leaves later planes as they were. Index 0Fh given a 0 in plane 1 becomes 05h, as
                // bit 3 is cleared too.
                if (format_ == BitmapFormat::Mono)
                    line[x] = value;
                else
                    line[x] = static_cast<uint8_t>((line[x] & 0x07 & ~(1u << plane)) |
                                                   (unsigned(value) << plane));
            }
        }
    }
    return count;
}

size_t Bitmap::get_bits(uint8_t* out, size_t count) const {
    if (out == nullptr)
        return 0;
    count = std::min(count, layout_size());
    const size_t rb = row_bytes();
    const size_t plane_size = rb * size_t(height_);
    for (size_t k = 0; k < count; ++k) {
        size_t plane = k / plane_size;
        size_t y = k % plane_size / rb;
        size_t col = k % rb;
        const uint8_t* line = row(static_cast<int>(y));
        if (format_ == BitmapFormat::Indexed8) {
            // Padding reads as 0, here and in the bit formats below.
            out[k] = col < size_t(width_) ? line[col] : 0;
            continue;
        }
        uint8_t byte = 0;
        for (int bit = 0; bit < 8; ++bit) {
            size_t x = col * 8 + size_t(bit);
            if (x < size_t(width_) && (line[x] >> plane & 1))
                byte |= static_cast<uint8_t>(0x80 >> bit);
        }
        out[k] = byte;
    }
    return count;
}

BITMAP Bitmap::record() const {
    // Describes the exchange layout, so bmWidthBytes is the padded row of a single plane.
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = width_;
    bm.bmHeight = height_;
    bm.bmWidthBytes = static_cast<int>(row_bytes());
    bm.bmPlanes = format_ == BitmapFormat::Planar3 ? 3 : 1;
    bm.bmBitsPixel = format_ == BitmapFormat::Indexed8 ? 8 : 1;
    bm.bmBits = nullptr;
    return bm;
}

} // namespace pix
