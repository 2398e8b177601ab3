/*
 * Scales a picture onto a fixed 200-dpi grid once, at construction, then cuts scan lines from that
 * grid. A line's window and row become grid coordinates, so lower resolutions simply skip samples.
 * Gray and black-and-white lines share one luminance formula. Nothing changes the grid afterwards,
 * so lines can be cut in any order.
 */
#include "bed.h"

namespace jx100 {

const char* plane_name(Plane p) {
    switch (p) {
    case Plane::Green:
        return "green";
    case Plane::Red:
        return "red";
    case Plane::Blue:
        return "blue";
    case Plane::Gray:
        return "gray";
    case Plane::BlackWhite:
        return "bw";
    }
    return "?";
}

Bed::Bed(const Picture& picture) {
    grid_.width = kGridW;
    grid_.height = kGridH;
    grid_.rgb.resize(static_cast<size_t>(kGridW) * kGridH * 3);
    uint8_t* d = grid_.rgb.data();
    for (int y = 0; y < kGridH; ++y) {
        // Division rounds down, so the last row stays inside: with height 64, y = 1279 gives 63.
        // The 64-bit product cannot overflow for tall pictures.
        const int py = static_cast<int>(static_cast<int64_t>(y) * picture.height / kGridH);
        for (int x = 0; x < kGridW; ++x) {
            const int px = static_cast<int>(static_cast<int64_t>(x) * picture.width / kGridW);
            const uint8_t* s = picture.at(px, py);
            *d++ = s[0];
            *d++ = s[1];
            *d++ = s[2];
        }
    }
}

uint8_t Bed::gray(int x, int y) const {
    const uint8_t* s = grid_.at(x, y);
    return static_cast<uint8_t>((299u * s[0] + 587u * s[1] + 114u * s[2] + 500u) / 1000u);
}

std::vector<uint8_t> Bed::line(const ScanWindow& w, Plane plane, int y) const {
    const int stride = w.stride();
    const int gy = w.top * kGridPerStep + y * stride;
    const int gx0 = w.left * kGridPerStep;
    const int n = w.pixels();
    // The length follows w.mode but the switch follows plane, so the two must agree. Zero filling
    // leaves the unused low bits of a last black-and-white byte clear.
    std::vector<uint8_t> out(static_cast<size_t>(w.line_bytes()), 0);
    for (int i = 0; i < n; ++i) {
        const int gx = gx0 + i * stride;
        switch (plane) {
        case Plane::Red:
            out[static_cast<size_t>(i)] = grid_.at(gx, gy)[0];
            break;
        case Plane::Green:
            out[static_cast<size_t>(i)] = grid_.at(gx, gy)[1];
            break;
        case Plane::Blue:
            out[static_cast<size_t>(i)] = grid_.at(gx, gy)[2];
            break;
        case Plane::Gray:
            out[static_cast<size_t>(i)] = gray(gx, gy);
            break;
        case Plane::BlackWhite: {
            // Comparing with positive inverts the result when it is false: gray 200 at threshold
            // 128 sets the bit only if positive.
            const bool set = (gray(gx, gy) >= w.threshold) == w.positive;
            if (set)
                out[static_cast<size_t>(i / 8)] |= static_cast<uint8_t>(0x80u >> (i % 8));
            break;
        }
        }
    }
    return out;
}

} // namespace jx100
