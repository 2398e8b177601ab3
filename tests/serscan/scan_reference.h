// What a scan of the emulator's document must put into the output file,
// worked out from the picture alone: the emulator's document mapping (the
// picture scaled onto an 800 x 1280 grid of 200-dpi samples by nearest
// neighbour, gray as rounded 299/587/114 luminance, black and white as
// gray >= threshold, flipped for a negative image), then the program's own
// conversions (gamma curve, level map, unpacking, plane layout).
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "pxf_layout.h"

namespace scan_ref {

using pxf_layout::Bytes;

struct Picture {
    int width = 0;
    int height = 0;
    Bytes rgb;

    const uint8_t* at(int x, int y) const {
        return rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    }
};

// 120 x 200 pixels that differ from their neighbours in every channel and
// run through the whole 0..255 range, so that a wrong row, column, plane
// or table entry shows.
inline Picture Document() {
    Picture p;
    p.width = 120;
    p.height = 200;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            p.rgb.push_back(static_cast<uint8_t>(x * 7 + y * 3));
            p.rgb.push_back(static_cast<uint8_t>(x * 13 + 50 + y * 5));
            p.rgb.push_back(static_cast<uint8_t>(y * 29 + x * 2));
        }
    }
    return p;
}

inline void WritePpm(const std::string& path, const Picture& p) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << p.width << " " << p.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(p.rgb.data()),
              static_cast<std::streamsize>(p.rgb.size()));
}

// The command-line arguments of one run.
struct Args {
    int left, width, top, height; // 1/50 inch
    int mode;                     // 0 colour, 1 gray, 2 optimised gray, 3 b/w, 4 prescan
    int res;                      // resolution index
    int gamma;
    int levels;
    int speed;
    int port;
    int positive;
    int threshold;

    std::vector<std::string> argv() const {
        const int v[13] = {left,   width, top,   height, mode,     res,      gamma,
                           levels, 0,     speed, port,   positive, threshold};
        std::vector<std::string> out;
        for (int n : v)
            out.push_back(std::to_string(n));
        return out;
    }
    int dpi() const { return res == 1 ? 100 : res == 2 ? 200 : 50; }
    bool colour() const { return mode == 0 || mode == 2; }
    int levels_used() const { return levels == 0 ? 256 : levels; }
};

// The scanner's view of the frame: 1/25-inch steps and samples.
struct Window {
    int left, width, top, height; // 1/25 inch
    int dpi;
    int stride() const { return 200 / dpi; }
    int pixels() const { return width * 8 / stride(); }
    int lines() const { return height * 8 / stride(); }
};

inline Window WindowOf(const Args& a) {
    return {a.left / 2, a.width / 2, a.top / 2, a.height / 2, a.dpi()};
}

inline const uint8_t* Sample(const Picture& p, const Window& w, int x, int y) {
    const int gx = w.left * 8 + x * w.stride();
    const int gy = w.top * 8 + y * w.stride();
    return p.at(gx * p.width / 800, gy * p.height / 1280);
}

inline uint8_t Luma(const uint8_t* rgb) {
    return static_cast<uint8_t>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] + 500) / 1000);
}

inline uint8_t Gamma(uint8_t s) {
    return static_cast<uint8_t>(std::floor(255.0 * std::pow(s / 255.0, 0.45)));
}

// The pixel data: colour rows as red, green and blue runs; gray samples
// through the level map; black and white one byte 0 or 1 a pixel.
inline Bytes PixelData(const Picture& p, const Args& a) {
    const Window w = WindowOf(a);
    const Bytes map = pxf_layout::LevelMap(a.levels_used());
    Bytes out;
    for (int y = 0; y < w.lines(); ++y) {
        if (a.colour()) {
            for (int c = 0; c < 3; ++c)
                for (int x = 0; x < w.pixels(); ++x) {
                    const uint8_t s = Sample(p, w, x, y)[c];
                    out.push_back(a.gamma ? Gamma(s) : s);
                }
        } else if (a.mode == 3) {
            for (int x = 0; x < w.pixels(); ++x) {
                const bool light = Luma(Sample(p, w, x, y)) >= a.threshold;
                out.push_back(light == (a.positive != 0) ? 1 : 0);
            }
        } else {
            for (int x = 0; x < w.pixels(); ++x) {
                const uint8_t s = Luma(Sample(p, w, x, y));
                out.push_back(map[a.gamma ? Gamma(s) : s]);
            }
        }
    }
    return out;
}

// The whole output file: a prescan holds only its levels; a scan is a raw
// scan file whose palette block carries the level map (gray) or nothing.
inline Bytes OutputFile(const Picture& p, const Args& a) {
    const Bytes data = PixelData(p, a);
    if (a.mode == 4)
        return data;
    const int extent_w = a.width / 2;
    const int extent_h = a.height / 2;
    const auto pixels = [&](int extent) {
        return static_cast<unsigned>(static_cast<double>(a.dpi()) * extent * 0.04);
    };
    Bytes table(768, 0);
    if (a.mode == 1) {
        const Bytes map = pxf_layout::LevelMap(a.levels_used());
        std::copy(map.begin(), map.end(), table.begin());
    }
    using namespace pxf_layout;
    return Concat({FileHeader(),
                   Descriptor(Raw(a.mode, pixels(extent_w), pixels(extent_h),
                                  static_cast<unsigned>(a.levels_used()), 0)),
                   table, data});
}

} // namespace scan_ref
