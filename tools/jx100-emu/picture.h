// Pictures in memory as 8-bit RGB, and the files they come from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jx100 {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // width x height triplets, rows top to bottom

    const uint8_t* at(int x, int y) const {
        return rgb.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    }
};

// The largest side of a picture the emulator takes.
constexpr int kMaxPictureSide = 8192;

// Reads a PNG (any bit depth and colour type; 16-bit samples keep their
// high byte, alpha is dropped) or a PPM (P6 or P3, any maxval). Returns
// nothing with the reason in *error.
std::optional<Picture> load_picture(const std::string& path, std::string* error);

// Parses a PPM held in memory.
std::optional<Picture> parse_ppm(const std::vector<uint8_t>& data, std::string* error);

// Writes a binary PPM (P6, maxval 255). False with the reason in *error.
bool write_ppm(const std::string& path, const Picture& picture, std::string* error);

} // namespace jx100
