// Plainly written references of the renderers' pixel arithmetic, for the
// render tests: Floyd-Steinberg error diffusion as the renderers define it
// (shares of 5, 7, 1 and 3 sixteenths rounded down, the rounding rest below
// right, errors kept in wrapping bytes), the nearest palette colour by
// brute force, and a raw scan file laid out field by field.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pxf_layout.h"

namespace render_ref {

using Bytes = std::vector<uint8_t>;

// a / 16 rounded towards minus infinity.
inline int FloorDiv16(int a) {
    return a >= 0 ? a / 16 : -((-a + 15) / 16);
}
// v as an unsigned and as a signed byte.
inline int Wrap8u(int v) {
    return ((v % 256) + 256) % 256;
}
inline int Wrap8s(int v) {
    return Wrap8u(v + 128) - 128;
}
// The clamp of an 8-bit working value: 64..127 overflowed, 128..255 went
// below zero.
inline int Clamp(int v) {
    return v < 64 ? v : v < 128 ? 63 : 0;
}

// One plane of diffusion: the error row of the next line (width + 1 bytes,
// the last one catching nothing that is read).
struct Plane {
    std::vector<int> next;
    std::vector<int> cur;
    int carry = 0;

    explicit Plane(int width) : next(width + 1, 0), cur(width + 1, 0) {}
    void StartLine() {
        cur.swap(next);
        std::fill(next.begin(), next.end(), 0);
        carry = 0;
    }
    // The working value of pixel x before the clamp.
    int Value(int sample6, int x) const { return Wrap8u(sample6 + carry + cur[x]); }
    void Spread(int e, int x, int width) {
        const int s5 = FloorDiv16(5 * e), s7 = FloorDiv16(7 * e), s1 = FloorDiv16(e),
                  s3 = FloorDiv16(3 * e);
        const int rest = e - s5 - s7 - s1 - s3;
        next[x] = Wrap8s(next[x] + s5);
        if (x > 0)
            next[x - 1] = Wrap8s(next[x - 1] + s3);
        carry = 0;
        if (x + 1 < width) {
            next[x + 1] = Wrap8s(next[x + 1] + s1);
            next[x + 1] = Wrap8s(next[x + 1] + rest);
            carry = s7;
        }
    }
};

// Gray intensities (width a line, lines one after another) dithered to 0
// and 1, errors starting at zero.
inline Bytes DitherGray(const Bytes& in, int width) {
    Bytes out(in.size());
    Plane p(width);
    for (size_t line = 0; line * width < in.size(); ++line) {
        p.StartLine();
        for (int x = 0; x < width; ++x) {
            const size_t i = line * width + x;
            const int q = Clamp(p.Value(in[i] / 4, x));
            const bool white = q >= 32;
            out[i] = white ? 1 : 0;
            p.Spread(q - (white ? 63 : 0), x, width);
        }
    }
    return out;
}

// The 1-based position of the candidate nearest to (r, g, b) among
// positions 1..count of a 768-byte palette; the first wins a tie.
inline int Nearest(int r, int g, int b, const Bytes& pal, int count) {
    int best = 1, best_d = -1;
    for (int k = 1; k <= count; ++k) {
        const int dr = pal[3 * k] - r, dg = pal[3 * k + 1] - g, db = pal[3 * k + 2] - b;
        const int d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = k;
        }
    }
    return best;
}

// Colour triplets (width a line) dithered against a rendered file's
// palette as the dithered colour render does it: a white line above the
// image, each 6-bit sample raised by one, the working colour looked up in
// the table of the 5-bit cube (cell corner doubled, positions 1..searched),
// the error taken against that palette colour. Returns the pixel values.
inline Bytes DitherColor(const Bytes& triplets, int width, const Bytes& pal, int searched) {
    std::vector<int> table(32768);
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 32; ++g)
            for (int b = 0; b < 32; ++b)
                table[r * 1024 + g * 32 + b] = Nearest(2 * r, 2 * g, 2 * b, pal, searched);
    Bytes image(3 * width, 255);
    image.insert(image.end(), triplets.begin(), triplets.end());
    std::vector<Plane> planes(3, Plane(width));
    Bytes out;
    const size_t lines = image.size() / (3 * width);
    for (size_t line = 0; line < lines; ++line) {
        for (Plane& p : planes)
            p.StartLine();
        for (int x = 0; x < width; ++x) {
            int q[3];
            for (int k = 0; k < 3; ++k)
                q[k] = Clamp(planes[k].Value(image[(line * width + x) * 3 + k] / 4 + 1, x));
            const int pos = table[(q[0] / 2) * 1024 + (q[1] / 2) * 32 + q[2] / 2];
            if (line > 0)
                out.push_back(static_cast<uint8_t>(pos));
            for (int k = 0; k < 3; ++k)
                planes[k].Spread(Wrap8s(q[k] - pal[3 * pos + k]), x, width);
        }
    }
    return out;
}

// A raw scan file: header, the descriptor of a scan of the mode, the level
// map of its levels, then the pixel data. Colour pixels are given as
// triplets and stored as the scanner stores them (each line as a red, a
// green and a blue plane) unless planar is false.
inline Bytes RawFile(int mode, int width, int height, int levels, const Bytes& pixels,
                     bool planar = true) {
    using namespace pxf_layout;
    Desc d = Raw(mode, width, height, levels, 24);
    Bytes data = pixels;
    const bool colour = mode == 0 || mode == 2;
    if (colour && !planar)
        d.line_planar = 0;
    if (colour && planar) {
        for (size_t line = 0; line * 3 * width < pixels.size(); ++line)
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < 3; ++k) {
                    const size_t from = line * 3 * width + 3 * x + k;
                    if (from < pixels.size())
                        data[line * 3 * width + k * width + x] = pixels[from];
                }
    }
    Bytes table = LevelMap(levels);
    table.resize(768, 0);
    return Concat({FileHeader(), Descriptor(d), table, data});
}

} // namespace render_ref
