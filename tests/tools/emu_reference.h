// The emulator's document mapping, worked out from its README alone, and
// small pictures to scan.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct RefPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* at(int x, int y) const {
        return rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    }
};

// 160 x 64 pixels, every one different from its neighbours in each
// channel, so that a wrong column, row or channel shows.
inline RefPicture FixturePicture() {
    RefPicture p;
    p.width = 160;
    p.height = 64;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            p.rgb.push_back(static_cast<uint8_t>(x * 7 + y * 3));
            p.rgb.push_back(static_cast<uint8_t>(x * 13 + 50 + y));
            p.rgb.push_back(static_cast<uint8_t>(y * 29 + x));
        }
    }
    return p;
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WritePpm(const std::string& path, const RefPicture& p) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << p.width << " " << p.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(p.rgb.data()),
              static_cast<std::streamsize>(p.rgb.size()));
}

// The scan window as the scanner receives it: 1/25 inch, and dots per inch.
struct RefWindow {
    int left, width, top, height;
    int dpi;
    int stride() const { return 200 / dpi; }
    int pixels() const { return width * 8 / stride(); }
    int lines() const { return height * 8 / stride(); }
};

enum class RefPlane { Green, Red, Blue, Gray, Bw };

// Sample of the 800 x 1280 bed grid: picture pixel (X * W / 800, Y * H / 1280).
inline const uint8_t* GridSample(const RefPicture& p, int gx, int gy) {
    return p.at(gx * p.width / 800, gy * p.height / 1280);
}

inline uint8_t Luma(const uint8_t* rgb) {
    return static_cast<uint8_t>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] + 500) / 1000);
}

// The whole line reply for row y of a plane: 4 header bytes ('L', the
// plane's letter, the row as u16 LE), the data, the XOR of the data.
inline std::vector<uint8_t> RefLine(const RefPicture& p, const RefWindow& w, RefPlane plane, int y,
                                    int threshold = 128, bool positive = true) {
    static const char kLetters[] = {'G', 'R', 'B', 'Y', 'K'};
    std::vector<uint8_t> data(plane == RefPlane::Bw ? (w.pixels() + 7) / 8 : w.pixels(), 0);
    const int gy = w.top * 8 + y * w.stride();
    for (int x = 0; x < w.pixels(); ++x) {
        const uint8_t* s = GridSample(p, w.left * 8 + x * w.stride(), gy);
        switch (plane) {
        case RefPlane::Red:
            data[x] = s[0];
            break;
        case RefPlane::Green:
            data[x] = s[1];
            break;
        case RefPlane::Blue:
            data[x] = s[2];
            break;
        case RefPlane::Gray:
            data[x] = Luma(s);
            break;
        case RefPlane::Bw:
            if ((Luma(s) >= threshold) == positive)
                data[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            break;
        }
    }
    std::vector<uint8_t> line = {'L', static_cast<uint8_t>(kLetters[static_cast<int>(plane)]),
                                 static_cast<uint8_t>(y & 0xFF), static_cast<uint8_t>(y >> 8)};
    uint8_t x = 0;
    for (uint8_t d : data)
        x ^= d;
    line.insert(line.end(), data.begin(), data.end());
    line.push_back(x);
    return line;
}
